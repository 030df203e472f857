#pragma once

// Small text helpers every part of the sweep shares, so that a name in a
// message and a number with another decimal separator read the same
// everywhere.

#include <string>
#include <string_view>

namespace vantrel::sweep {

// `text` in single quotes, as messages name what they are about.
std::string quoted(std::string_view text);

// `text` with `separator` made the decimal point, into `plain` (its storage
// reused). False when `text` holds a "." that is not the separator: under
// "," a "1.5" is not a number.
bool withDecimalPoint(std::string_view text, char separator, std::string& plain);

} // namespace vantrel::sweep
