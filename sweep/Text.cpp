/*
 * Wraps names in quotes without escaping them, and rewrites a number's separator as a point.
 */
#include "sweep/Text.h"

namespace vantrel::sweep {

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '\'';
    result += text;
    result += '\'';
    return result;
}

bool withDecimalPoint(std::string_view text, char separator, std::string& plain) {
    plain.assign(text);
    if (separator == '.')
        return true;
    // On false, `plain` stays partly converted: under ",", "1,2.5" leaves "1.2.5".
    for (char& c : plain) {
        if (c == separator)
            c = '.';
        else if (c == '.')
            return false;
    }
    return true;
}

} // namespace vantrel::sweep
