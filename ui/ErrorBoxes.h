#pragma once

// The two boxes a press of Calculate can show, as requests for
// showMessageBox.

#include "press/Press.h"
#include "ui/MessageBoxes.h"

#include <QString>

class QWidget;

namespace vantrel {

// The square root's box: `text` captioned with the program's file name
// without its folder, error icon, one OK button, standing over `owner`,
// brought to the front, modal to the whole program. No full stop is added.
MessageBoxRequest domainErrorBoxRequest(const QString& text, QWidget* owner);

// The application's error box: `text` (the message with its full stop, see
// press/ErrorBoxText.h), the caption, the stop icon, one OK button, modal to
// all of the program's windows, standing over `owner`.
MessageBoxRequest errorBoxRequest(const QString& text, const QString& caption, QWidget* owner);

// The box of a press: the domain-error box, or the error box captioned with
// the application's title; both over `owner`.
MessageBoxRequest pressBoxRequest(const PressBox& box, QWidget* owner);

} // namespace vantrel
