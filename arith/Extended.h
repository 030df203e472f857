#pragma once

// The extended-precision number of the calculation and the entry rule: a
// 64-bit significand with its integer bit, a 15-bit exponent and a sign, as
// the x87 unit holds it, rounded to nearest even after every operation.
//
// Two ways to the same bits, chosen by the build from what the platform has:
// the x87 unit itself (long double, with the unit's control word set around
// the work), or PortableExtended, the same format in integer arithmetic. The
// rest of the program sees only what this header declares.

#include <cmath>
#include <cstdint>
#include <limits>

#if VANTREL_PORTABLE_EXTENDED
#include "arith/PortableExtended.h"
#else
#include "arith/X87Environment.h"

#include <cstring>
#endif

namespace vantrel {

// The fields of an extended number as the x87 unit stores them.
struct ExtendedParts {
    bool negative;
    std::uint16_t exponent;    // biased by 16383; 0 for zeros and subnormals
    std::uint64_t significand; // the integer bit included
    bool operator==(const ExtendedParts&) const = default;
};

#if VANTREL_PORTABLE_EXTENDED

using Extended = PortableExtended;

inline ExtendedParts partsOf(const Extended& value) noexcept {
    return {value.signBit(), static_cast<std::uint16_t>(value.signExponent() & 0x7FFF),
            value.significand()};
}

inline Extended extendedFromParts(ExtendedParts parts) noexcept {
    return Extended::fromFields(
        static_cast<std::uint16_t>((parts.negative ? 0x8000 : 0) | (parts.exponent & 0x7FFF)),
        parts.significand);
}

inline bool isNaN(Extended x) noexcept {
    return x.isNaN();
}
inline bool isInf(Extended x) noexcept {
    return x.isInf();
}
inline bool signBit(Extended x) noexcept {
    return x.signBit();
}

// The square root of a double, rounded once to extended precision; for +0,
// -0, a positive number or a NaN.
inline Extended squareRootOf(double x) noexcept {
    return Extended::sqrt(x);
}

// Integer arithmetic depends on no floating-point state and leaves none;
// the scopes only mark where the x87 path sets and keeps it.
class ExtendedArithmeticScope {
public:
    ExtendedArithmeticScope() noexcept {}
};
using QuietExtendedScope = ExtendedArithmeticScope;
inline void keepInScope(Extended&) noexcept {}

#else

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 path needs long double to be the x87 80-bit format");

using Extended = long double;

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

inline Extended squareRootOf(double x) noexcept {
    return __builtin_sqrtl(static_cast<long double>(x));
}

// The unit in 64-bit precision and nearest rounding for the calculation.
using ExtendedArithmeticScope = ExtendedPrecisionScope;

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

#endif

// The ends of the format.
inline Extended extendedMax() noexcept {
    return extendedFromParts({false, 0x7FFE, ~std::uint64_t{0}});
}
inline Extended extendedMinNormal() noexcept {
    return extendedFromParts({false, 1, std::uint64_t{1} << 63});
}
inline Extended extendedDenormMin() noexcept {
    return extendedFromParts({false, 0, 1});
}

// The magnitude, exactly.
inline Extended magnitudeOf(Extended x) noexcept {
    ExtendedParts parts = partsOf(x);
    parts.negative = false;
    return extendedFromParts(parts);
}

} // namespace vantrel
