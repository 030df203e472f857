#include "numtext/SignificantDigits.h"

#include "numtext/Uint128.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

namespace vantrel {
namespace {

constexpr std::uint64_t kTenTo17 = 100000000000000000;
constexpr std::uint64_t kTenTo18 = 1000000000000000000;

// magnitude * 10^scale rounded to an integer, to nearest with ties to even,
// for magnitude = integer * 2^exponent; std::nullopt where 128 bits do not
// hold the exact intermediate or the result leaves 64 bits.
std::optional<std::uint64_t> roundedTimesPowerOfTen(std::uint64_t integer, int exponent,
                                                    int scale) {
    if (scale >= 0) {
        // integer * 5^scale * 2^(exponent + scale)
        if (scale > kLargestFivePower ||
            std::bit_width(integer) + static_cast<unsigned>(bitLength(
                                          kPowersOfFive[static_cast<std::size_t>(scale)])) >
                128)
            return std::nullopt;
        const Uint128 product =
            static_cast<Uint128>(integer) * kPowersOfFive[static_cast<std::size_t>(scale)];
        const int shift = exponent + scale;
        if (shift >= 0) {
            if (bitLength(product) + shift > 64)
                return std::nullopt;
            return static_cast<std::uint64_t>(product << shift);
        }
        const int cut = -shift;
        if (cut >= 128)
            return std::nullopt;
        const Uint128 whole = product >> cut;
        if (whole >> 64 != 0)
            return std::nullopt;
        const Uint128 rest = product & ((static_cast<Uint128>(1) << cut) - 1);
        const Uint128 half = static_cast<Uint128>(1) << (cut - 1);
        const bool up = rest > half || (rest == half && (whole & 1) != 0);
        return static_cast<std::uint64_t>(whole) + (up ? 1 : 0);
    }
    // integer * 2^(exponent - t) / 5^t with t = -scale; 5^t is odd, so no ties.
    const int t = -scale;
    const int shift = exponent - t;
    if (t > kLargestFivePower64 || shift < 0 ||
        static_cast<int>(std::bit_width(integer)) + shift > 127)
        return std::nullopt;
    const auto divisor = static_cast<std::uint64_t>(kPowersOfFive[static_cast<std::size_t>(t)]);
    const Uint128 dividend = static_cast<Uint128>(integer) << shift;
    const Uint128 whole = dividend / divisor;
    if (whole >> 64 != 0)
        return std::nullopt;
    const auto rest = static_cast<std::uint64_t>(dividend % divisor);
    return static_cast<std::uint64_t>(whole) + (2 * rest > divisor ? 1 : 0);
}

// The digits in integer arithmetic, for all magnitudes whose exact product
// with the needed power of ten fits in 128 bits: every widened single from
// about 10^-27 up.
std::optional<SignificantDigits> digitsExactly(const ExtendedParts& parts) {
    std::uint64_t integer = parts.significand;
    int exponent = (parts.exponent == 0 ? 1 : parts.exponent) - 16383 - 63;
    const int zeros = std::countr_zero(integer);
    integer >>= zeros;
    exponent += zeros;

    // 2^(bits-1) <= magnitude < 2^bits gives X or X - 1 (log10(2) ~ 78913 /
    // 2^18 is exact enough for |bits| <= 1650).
    const int bits = exponent + static_cast<int>(std::bit_width(integer));
    if (bits < -1000 || bits > 1000)
        return std::nullopt;
    int decimalExponent = (((bits - 1) * 78913) >> 18) + 1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<std::uint64_t> scaled =
            roundedTimesPowerOfTen(integer, exponent, 18 - decimalExponent);
        if (!scaled)
            return std::nullopt;
        std::uint64_t digits = *scaled;
        // A rounding up to 10^18 is the carry into a nineteenth digit; only a
        // value already past it means the exponent was one too small.
        if (digits > kTenTo18) {
            ++decimalExponent;
            continue;
        }
        if (digits < kTenTo17)
            return std::nullopt; // the estimate cannot be too large; never here
        if (digits == kTenTo18)
            return SignificantDigits{kTenTo17, decimalExponent + 1};
        return SignificantDigits{digits, decimalExponent};
    }
    return std::nullopt;
}

// Any extended magnitude: the library's exact conversion, which rounds to
// nearest whatever rounding mode is in force.
SignificantDigits digitsByLibrary(long double magnitude) {
    // "d.ddddddddddddddddde-dddd" at most.
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17);
    char digitText[18];
    digitText[0] = text[0];
    std::memcpy(digitText + 1, text + 2, 17);
    SignificantDigits result{};
    std::from_chars(digitText, digitText + sizeof digitText, result.digits);
    // text[19] is 'e'; from_chars takes the sign but no '+'.
    const char* exponent = text + 20;
    if (*exponent == '+')
        ++exponent;
    std::from_chars(exponent, written.ptr, result.exponent);
    ++result.exponent;
    return result;
}

} // namespace

SignificantDigits significantDigits(const ExtendedParts& parts) {
    if (const std::optional<SignificantDigits> exact = digitsExactly(parts))
        return *exact;
    return digitsByLibrary(
        static_cast<long double>(extendedFromParts({false, parts.exponent, parts.significand})));
}

// Reads the bits in place rather than storing a copy.
SignificantDigits significantDigits(const Extended& value) {
    return significantDigits(partsOf(value));
}

} // namespace vantrel
