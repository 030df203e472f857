#pragma once

// The error message box: how every error escaping a command reaches the user.

#include "errors/Exceptions.h"
#include "press/ErrorBoxText.h"
#include "ui/ErrorBoxes.h"
#include "ui/MessageBoxes.h"

class QWidget;

namespace vantrel {

// The box for `error`: its errorBoxText, the caption, the stop icon, one OK
// button, modal to all of the program's windows, standing over `owner`.
MessageBoxRequest errorBoxRequest(const Exception& error, const QString& caption, QWidget* owner);

} // namespace vantrel
