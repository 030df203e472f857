#pragma once

// Integer times a small power of ten, rounded once, without the x87 unit.

#include "arith/BitCast.h"
#include "arith/Extended.h"
#include "numtext/Uint128.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace vantrel {

// The largest |scale| for which 10^|scale| is exact in extended precision.
constexpr int kExactScaleLimit = 27;

// integer * 10^scale (scale >= 0) or integer / 10^-scale (scale < 0), rounded
// to nearest even at 64 bits: the bits an x87 multiplication or division by
// the exact power gives. Needs integer < 2^63 and |scale| <= kExactScaleLimit;
// the result is then always a normal number. Integer arithmetic only, so no
// exception flag is raised and the control word plays no part.
Extended scaleExactly(std::uint64_t integer, int scale);

namespace detail {

// floor(2^(w + t) / 5^k) with 2^t <= 5^k < 2^(t+1), w the width of Word,
// at least 2^(w-1), so that a product with it stands in for a slow
// division; for k = 0, 2^w - 1, one short of it. By long division, one bit
// at a time.
template <typename Word> constexpr std::array<Word, kExactScaleLimit + 1> fivePowerReciprocals() {
    constexpr int width = static_cast<int>(sizeof(Word)) * 8;
    std::array<Word, kExactScaleLimit + 1> reciprocals{};
    reciprocals[0] = static_cast<Word>(~Word{0});
    for (std::size_t k = 1; k < reciprocals.size(); ++k) {
        const std::uint64_t divisor = kPowersOfFive64[k];
        const int t = static_cast<int>(std::bit_width(divisor)) - 1;
        Word quotient = 0;
        std::uint64_t rest = 1; // the leading 1 of 2^(width + t)
        for (int bit = 0; bit < width + t; ++bit) {
            rest <<= 1;
            quotient <<= 1;
            if (rest >= divisor) {
                rest -= divisor;
                quotient |= 1;
            }
        }
        reciprocals[k] = quotient;
    }
    return reciprocals;
}

inline constexpr std::array<std::uint64_t, kExactScaleLimit + 1> kQuotientReciprocals =
    fivePowerReciprocals<std::uint64_t>();

// singleOfQuotient in exact integer arithmetic throughout, for integer > 0,
// with the sign bit given.
[[gnu::noinline]] float exactSingleOfQuotient(std::uint32_t integer, int k, std::uint32_t sign);

} // namespace detail

// integer / 10^k (k from 0 to kExactScaleLimit) rounded to extended
// precision as scaleExactly(integer, -k) does, then to single precision, both
// to nearest even, and negated where `negative` (zero then gives -0): the bits
// that storing that number as a single gives, with no branch on the digits.
// In place wherever an entry is read: the common case is a few operations.
[[gnu::always_inline]] inline float singleOfQuotient(std::uint32_t integer, int k, bool negative) {
    const std::uint32_t sign = negative ? 0x80000000 : 0;
    if (integer == 0)
        return bitCast<float>(sign);
    // With n the integer shifted up to bit 63 and R its reciprocal above, V =
    // n*2^t/5^k lies in (2^62, 2^64), and the product n*R/2^64 falls short of it
    // by less than two. Brought to bit 63 as Q, it lies within 4.5 of the
    // quotient that the rounding to 64 bits gives (that quotient is within a
    // half of the exact one). So Q rounds to the same 24 bits as that quotient
    // unless the 40 bits cut off lie within that of a half; only those few
    // quotients are done exactly. Near a whole 24 bits, both round to it, even
    // where Q lies one binade below.
    const int length = static_cast<int>(std::bit_width(integer));
    const std::uint64_t n = static_cast<std::uint64_t>(integer) << (64 - length);
    const std::uint64_t reciprocal = detail::kQuotientReciprocals[static_cast<std::size_t>(k)];
    const auto product = static_cast<std::uint64_t>((static_cast<Uint128>(n) * reciprocal) >> 64);
    const int low = static_cast<int>(~product >> 63);
    const std::uint64_t quotient = product << low;
    const std::uint64_t cut = quotient & ((std::uint64_t{1} << 40) - 1);
    const std::uint64_t half = std::uint64_t{1} << 39;
    if (cut - (half - 8) < 16) [[unlikely]]
        return detail::exactSingleOfQuotient(integer, k, sign);
    const std::uint64_t significand = (quotient >> 40) + (cut > half ? 1 : 0);
    const int t =
        static_cast<int>(std::bit_width(kPowersOfFive64[static_cast<std::size_t>(k)])) - 1;
    // A carry out of the 24 bits leaves zeros below it: the next binade.
    const auto carry = static_cast<std::uint32_t>(significand >> 24);
    const auto biased = static_cast<std::uint32_t>(length - 1 - t - k - low + 127) + carry;
    return bitCast<float>(sign | biased << 23 |
                          (static_cast<std::uint32_t>(significand >> carry) & 0x7FFFFF));
}

} // namespace vantrel
