/*
 * Turns an error message into box text, in a reused or a new string.
 */
#include "press/ErrorBoxText.h"

namespace vantrel {

void assignErrorBoxText(std::string& text, std::string_view message) {
    text.assign(message);
    // Compared as unsigned, so that bytes from 0x80 up count as above '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
}

std::string errorBoxText(std::string_view message) {
    std::string text;
    assignErrorBoxText(text, message);
    return text;
}

} // namespace vantrel
