#pragma once

// The form of an entry text, and its leading digits as an exact integer.

#include "numtext/ShortEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// The parts of an entry text that has the form of a number.
struct EntryParts {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    // As read: exponent digits stop once it reaches 500, so |exponent| <= 4999.
    int exponent = 0;
    // The first exactDigits digits of both parts read as one integer, taken
    // for as long as it can take another digit without reaching 2^63. Every
    // extended step number * 10 + digit is exact below 2^63, so this is the
    // very value those steps give.
    std::uint64_t exactInteger = 0;
    std::size_t exactDigits = 0;
};

// Splits `text`: spaces (code 32 only), an optional sign, digits, optionally
// the separator and digits (at least one digit or the separator), optionally
// E or e with an optional sign and digits, spaces. std::nullopt when the text
// does not have that form.
std::optional<EntryParts> scanEntry(std::string_view text, char decimalSeparator);

} // namespace vantrel
