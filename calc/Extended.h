#pragma once

// The extended-precision number of the calculation and the entry rule: a
// 64-bit significand with its integer bit, a 15-bit exponent and a sign, as
// the x87 unit holds it, rounded to nearest even after every operation.

#include "calc/X87Environment.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vantrel {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit format (x86-64)");

using Extended = long double;

// The fields of an extended number as the x87 unit stores them.
struct ExtendedParts {
    bool negative;
    std::uint16_t exponent;    // biased by 16383; 0 for zeros and subnormals
    std::uint64_t significand; // the integer bit included
    bool operator==(const ExtendedParts&) const = default;
};

inline ExtendedParts partsOf(const Extended& value) noexcept {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
                sizeof signExponent);
    return {(signExponent & 0x8000) != 0, static_cast<std::uint16_t>(signExponent & 0x7FFF),
            significand};
}

inline Extended extendedFromParts(ExtendedParts parts) noexcept {
    const auto signExponent =
        static_cast<std::uint16_t>((parts.negative ? 0x8000 : 0) | (parts.exponent & 0x7FFF));
    Extended value = 0.0L;
    std::memcpy(&value, &parts.significand, sizeof parts.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signExponent, sizeof signExponent);
    return value;
}

inline bool isNaN(Extended x) noexcept {
    return std::isnan(x);
}
inline bool isInf(Extended x) noexcept {
    return std::isinf(x);
}
inline bool signBit(Extended x) noexcept {
    return std::signbit(x);
}

// Work that must neither depend on nor leave behind the caller's floating-point
// state: 64-bit precision and nearest rounding inside, the caller's control
// word and exception flags back afterwards.
class QuietExtendedScope {
private:
    ExtendedPrecisionScope precision_;
    X87FlagsGuard flags_;
};

// Keeps the computation of `x` inside the scopes around it: the compiler
// must not move it past their ends.
inline void keepInScope(Extended& x) noexcept {
    asm volatile("" : "+t"(x) : : "memory");
}

} // namespace vantrel
