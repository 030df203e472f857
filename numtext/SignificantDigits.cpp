#include "numtext/SignificantDigits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace vantrel {
namespace {

// Whether the extended value is also a normal double, so that the exact
// double path serves it. Read from the bits: a floating conversion could
// raise flags or trap under the caller's control word.
bool isNormalDouble(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
                sizeof signAndExponent);
    const int exponent = (signAndExponent & 0x7FFF) - 16383;
    return exponent >= -1022 && exponent <= 1023 && (significand & 0x7FF) == 0;
}

} // namespace

SignificantDigits significantDigits(long double value) {
    // "d.ddddddddddddddddde-dddd" at most.
    char text[32];
    std::to_chars_result written;
    const long double magnitude = std::fabs(value);
    if (isNormalDouble(magnitude)) {
        // Exact, so the narrowing raises nothing; the double conversion is the
        // faster of the two exact ones.
        written = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                                std::chars_format::scientific, 17);
    } else {
        written =
            std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17);
    }
    SignificantDigits result{};
    result.digits[0] = text[0];
    std::memcpy(result.digits.data() + 1, text + 2, 17);
    // text[19] is 'e'; from_chars takes the sign but no '+'.
    const char* exponent = text + 20;
    if (*exponent == '+')
        ++exponent;
    int decimalExponent = 0;
    std::from_chars(exponent, written.ptr, decimalExponent);
    result.exponent = decimalExponent + 1;
    return result;
}

} // namespace vantrel
