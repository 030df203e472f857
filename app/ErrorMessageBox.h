#pragma once

// The error message box: how every error escaping a command reaches the user.

#include "calc/Exceptions.h"
#include "ui/MessageBoxes.h"

#include <string>
#include <string_view>

class QWidget;

namespace vantrel {

// `message` with a full stop appended when it is not empty and its last byte
// is above '.' (0x2E); a message ending in '.', ')', '!', a space and the
// like is left as it is.
std::string errorBoxText(std::string_view message);

// The box for `error`: that text, the caption, the stop icon, one OK button,
// modal to all of the program's windows, standing over `owner`.
MessageBoxRequest errorBoxRequest(const Exception& error, const QString& caption, QWidget* owner);

} // namespace vantrel
