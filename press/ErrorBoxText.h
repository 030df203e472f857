#pragma once

// The text of the application's error box for an error's message.

#include <string>
#include <string_view>

namespace vantrel {

// `message` with a full stop appended when it is not empty and its last byte
// is above '.' (0x2E); a message ending in '.', ')', '!', a space and the
// like is left as it is.
std::string errorBoxText(std::string_view message);

// The same text, written into `text` (its storage reused).
void assignErrorBoxText(std::string& text, std::string_view message);

} // namespace vantrel
