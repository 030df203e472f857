#pragma once

// The x87 extended format in integer arithmetic, for platforms without the
// x87 unit: the same 64-bit significand with its explicit integer bit, the
// same 15-bit exponent with its subnormals, round to nearest even after every
// operation, every condition masked (overflow gives infinity, tiny results
// denormals, invalid operations the negative quiet NaN the unit calls
// "indefinite"), and a NaN operand handed on as the unit hands it on.

#include "arith/BitCast.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace vantrel {

class PortableExtended {
public:
    constexpr PortableExtended() noexcept = default; // +0

    // Exact widenings, as the unit loads a single, a double or an integer.
    constexpr PortableExtended(float value) noexcept
        : PortableExtended(fromBinary(bitCast<std::uint32_t>(value), 23, 127)) {}
    constexpr PortableExtended(double value) noexcept
        : PortableExtended(fromBinary(bitCast<std::uint64_t>(value), 52, 1023)) {}
    constexpr PortableExtended(int value) noexcept
        : PortableExtended(fromInteger(value < 0, magnitudeOf(value))) {}
    constexpr PortableExtended(long value) noexcept
        : PortableExtended(fromInteger(value < 0, magnitudeOf(value))) {}
    // std::int64_t is long on LP64 and long long on wasm32.
    constexpr PortableExtended(long long value) noexcept
        : PortableExtended(fromInteger(value < 0, magnitudeOf(value))) {}
    // Rounded to nearest even where long double is wider than the format.
    PortableExtended(long double value) noexcept;

    // Rounded to nearest even with the target's subnormals; beyond its range
    // an infinity, as the unit stores with overflow masked.
    explicit operator float() const noexcept;
    explicit operator double() const noexcept;
    // Exact: long double holds every extended value where this type is used.
    explicit operator long double() const noexcept;

    static constexpr PortableExtended fromFields(std::uint16_t signExponent,
                                                 std::uint64_t significand) noexcept {
        PortableExtended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    constexpr std::uint16_t signExponent() const noexcept { return signExponent_; }
    constexpr std::uint64_t significand() const noexcept { return significand_; }

    constexpr bool isNaN() const noexcept {
        return (signExponent_ & 0x7FFF) == 0x7FFF && (significand_ << 1) != 0;
    }
    constexpr bool isInf() const noexcept {
        return (signExponent_ & 0x7FFF) == 0x7FFF && (significand_ << 1) == 0;
    }
    constexpr bool signBit() const noexcept { return (signExponent_ & 0x8000) != 0; }

    // The square root of a double, rounded once to 64 bits; for +0, -0, a
    // positive finite number, +infinity or a NaN (which comes back quiet).
    static PortableExtended sqrt(double value) noexcept;

    friend PortableExtended operator+(PortableExtended a, PortableExtended b) noexcept;
    friend PortableExtended operator-(PortableExtended a, PortableExtended b) noexcept;
    friend PortableExtended operator*(PortableExtended a, PortableExtended b) noexcept;
    friend PortableExtended operator/(PortableExtended a, PortableExtended b) noexcept;
    friend constexpr PortableExtended operator-(PortableExtended a) noexcept {
        return fromFields(static_cast<std::uint16_t>(a.signExponent_ ^ 0x8000), a.significand_);
    }

    // As the unit compares: NaN is unordered, +0 equals -0.
    friend bool operator==(PortableExtended a, PortableExtended b) noexcept;
    friend bool operator<(PortableExtended a, PortableExtended b) noexcept;
    friend bool operator>(PortableExtended a, PortableExtended b) noexcept { return b < a; }
    friend bool operator<=(PortableExtended a, PortableExtended b) noexcept {
        return a < b || a == b;
    }
    friend bool operator>=(PortableExtended a, PortableExtended b) noexcept { return b <= a; }

    PortableExtended& operator+=(PortableExtended b) noexcept { return *this = *this + b; }
    PortableExtended& operator-=(PortableExtended b) noexcept { return *this = *this - b; }
    PortableExtended& operator*=(PortableExtended b) noexcept { return *this = *this * b; }
    PortableExtended& operator/=(PortableExtended b) noexcept { return *this = *this / b; }

private:
    template <class Integer> static constexpr std::uint64_t magnitudeOf(Integer value) noexcept {
        return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                         : static_cast<std::uint64_t>(value);
    }

    static constexpr PortableExtended fromInteger(bool negative, std::uint64_t magnitude) noexcept {
        const std::uint16_t sign = negative ? 0x8000 : 0;
        if (magnitude == 0)
            return fromFields(sign, 0);
        const int zeros = std::countl_zero(magnitude);
        return fromFields(static_cast<std::uint16_t>(sign | (16383 + 63 - zeros)),
                          magnitude << zeros);
    }

    // A binary format with `fractionBits` stored fraction bits and exponent
    // bias `bias`, widened exactly; a NaN keeps its payload and is quiet.
    static constexpr PortableExtended fromBinary(std::uint64_t bits, int fractionBits,
                                                 int bias) noexcept {
        const int exponentBits = bias == 127 ? 8 : 11;
        const bool negative = (bits >> (fractionBits + exponentBits)) & 1;
        const std::uint16_t sign = negative ? 0x8000 : 0;
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1);
        const int field = static_cast<int>((bits >> fractionBits) & ((1u << exponentBits) - 1));
        const int shift = 63 - fractionBits;
        if (field == (1 << exponentBits) - 1) {
            const std::uint64_t payload = fraction << shift;
            return fromFields(static_cast<std::uint16_t>(sign | 0x7FFF),
                              (std::uint64_t{1} << 63) | payload |
                                  (payload != 0 ? std::uint64_t{1} << 62 : 0));
        }
        if (field == 0) {
            if (fraction == 0)
                return fromFields(sign, 0);
            const int zeros = std::countl_zero(fraction);
            return fromFields(
                static_cast<std::uint16_t>(sign | (16383 + 64 - bias - fractionBits - zeros)),
                fraction << zeros);
        }
        return fromFields(static_cast<std::uint16_t>(sign | (field - bias + 16383)),
                          (std::uint64_t{1} << 63) | (fraction << shift));
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

} // namespace vantrel
