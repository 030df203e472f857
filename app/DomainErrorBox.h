#pragma once

// The box that the square root shows for a negative argument.

#include "ui/MessageBoxes.h"

#include <string>

namespace vantrel {

// The box for `text`: captioned with the program's file name without its
// folder, error icon, one OK button, no owner, brought to the front, modal
// to the whole program. No full stop is added.
MessageBoxRequest domainErrorBoxRequest(const std::string& text);

// Makes the square root's domain errors show that box; the calculation goes
// on once it is closed.
void installDomainErrorBox();

// Back to the square root's default report.
void removeDomainErrorBox();

} // namespace vantrel
