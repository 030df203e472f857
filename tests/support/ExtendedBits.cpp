/*
 * Converts extended numbers to and from their 80-bit pattern by way of sign, exponent and
 * significand, and prints the pattern for test messages.
 */
#include "tests/support/ExtendedBits.h"

#include <cstdio>

namespace vantrel::test {

ExtendedBits extendedBits(const Extended& value) {
    const ExtendedParts parts = partsOf(value);
    // The sign lands in bit 15 above the 15-bit exponent: -1.5 gives BFFF with significand
    // C000000000000000.
    return {static_cast<std::uint16_t>((parts.negative ? 0x8000 : 0) | parts.exponent),
            parts.significand};
}

Extended fromBits(ExtendedBits bits) {
    return extendedFromParts({(bits.signExponent & 0x8000) != 0,
                              static_cast<std::uint16_t>(bits.signExponent & 0x7FFF),
                              bits.significand});
}

std::string toString(const ExtendedBits& bits) {
    char text[40];
    std::snprintf(text, sizeof text, "%u:%04x:%016llx", bits.signExponent >> 15u,
                  bits.signExponent & 0x7FFFu, static_cast<unsigned long long>(bits.significand));
    return text;
}

std::ostream& operator<<(std::ostream& out, const ExtendedBits& bits) {
    return out << toString(bits);
}

} // namespace vantrel::test
