#pragma once

// The box that the square root shows for a negative argument.

#include "ui/MessageBoxes.h"

#include <functional>
#include <string>

class QWidget;

namespace vantrel {

// The box for `text`: captioned with the program's file name without its
// folder, error icon, one OK button, standing over `owner`, brought to the
// front, modal to the whole program. No full stop is added.
MessageBoxRequest domainErrorBoxRequest(const std::string& text, QWidget* owner);

// Makes the square root's domain errors show that box over the window that
// `owner` names at the time; the calculation goes on once it is closed.
void installDomainErrorBox(std::function<QWidget*()> owner);

// Back to the square root's default report.
void removeDomainErrorBox();

} // namespace vantrel
