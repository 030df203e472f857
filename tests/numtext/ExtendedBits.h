#pragma once

// The 80 bits of an extended number, for exact comparison in tests.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace vantrel::test {

// "sign:exponent:significand" in hexadecimal, e.g. "0:3fff:c000000000000000"
// for 1.5; equal texts mean equal bits, and a mismatch reads plainly.
inline std::string extendedBits(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    char text[40];
    std::snprintf(text, sizeof text, "%u:%04x:%016llx", signAndExponent >> 15,
                  signAndExponent & 0x7FFFu, static_cast<unsigned long long>(significand));
    return text;
}

inline long double extendedFromBits(bool negative, std::uint16_t exponent,
                                    std::uint64_t significand) {
    long double value = 0.0L;
    const std::uint16_t signAndExponent =
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent & 0x7FFF));
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signAndExponent, 2);
    return value;
}

} // namespace vantrel::test
