#include "numtext/ExactScaling.h"

#include "numtext/Uint128.h"

#include <array>
#include <bit>

namespace vantrel {
namespace {

static_assert(kExactScaleLimit <= kLargestFivePower64);

#if !defined(__x86_64__)
// floor(2^128 / 5^k) for k >= 1: a multiplication by it stands in for the
// slow 128-bit division.
constexpr std::array<Uint128, kExactScaleLimit + 1> kReciprocals = [] {
    std::array<Uint128, kExactScaleLimit + 1> reciprocals{};
    for (std::size_t k = 1; k < reciprocals.size(); ++k)
        reciprocals[k] = ~Uint128{0} / kPowersOfFive64[k];
    return reciprocals;
}();

// The high half of the 256-bit product a * b.
Uint128 multiplyHigh(Uint128 a, Uint128 b) {
    const auto low = [](Uint128 x) { return static_cast<Uint128>(static_cast<std::uint64_t>(x)); };
    const Uint128 a0 = low(a), a1 = a >> 64, b0 = low(b), b1 = b >> 64;
    const Uint128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const Uint128 middle = (p00 >> 64) + low(p01) + low(p10);
    return p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
}
#endif

// significand (bit 63 set) * 2^(exponent - 63), positive and normal.
Extended assemble(std::uint64_t significand, int exponent) {
    return extendedFromParts({false, static_cast<std::uint16_t>(exponent + 16383), significand});
}

// The exact product integer * 5^k * 2^k, cut to 64 bits.
Extended multiply(std::uint64_t integer, int k) {
    const Uint128 product =
        static_cast<Uint128>(integer) * kPowersOfFive64[static_cast<std::size_t>(k)];
    const int length = bitLength(product);
    if (length <= 64)
        return assemble(static_cast<std::uint64_t>(product) << (64 - length), length - 1 + k);
    const int cut = length - 64;
    std::uint64_t significand = static_cast<std::uint64_t>(product >> cut);
    const Uint128 rest = product & ((static_cast<Uint128>(1) << cut) - 1);
    const Uint128 half = static_cast<Uint128>(1) << (cut - 1);
    int exponent = length - 1 + k;
    if (rest > half || (rest == half && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return assemble(significand, exponent);
}

// integer / (5^k * 2^k): a 64-bit quotient of integer * 2^shift by 5^k and
// the remainder decide the rounding.
Extended divide(std::uint64_t integer, int k) {
    if (k == 0)
        return multiply(integer, 0);
    const std::uint64_t divisor = kPowersOfFive64[static_cast<std::size_t>(k)];
    int shift =
        63 + static_cast<int>(std::bit_width(divisor)) - static_cast<int>(std::bit_width(integer));
    if ((static_cast<Uint128>(integer) << shift) < (static_cast<Uint128>(divisor) << 63))
        ++shift;
    const Uint128 dividend = static_cast<Uint128>(integer) << shift;
    // divisor * 2^63 <= dividend < divisor * 2^64: the quotient has 64 bits.
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
#if defined(__x86_64__)
    // The unit's own 128-by-64 division, which this quotient cannot overflow.
    asm("divq %[divisor]"
        : "=a"(quotient), "=d"(remainder)
        : "a"(static_cast<std::uint64_t>(dividend)),
          "d"(static_cast<std::uint64_t>(dividend >> 64)), [divisor] "rm"(divisor)
        : "cc");
#else
    // The estimate is the quotient or one less.
    Uint128 estimate = multiplyHigh(dividend, kReciprocals[static_cast<std::size_t>(k)]);
    Uint128 rest = dividend - estimate * divisor;
    if (rest >= divisor) {
        ++estimate;
        rest -= divisor;
    }
    quotient = static_cast<std::uint64_t>(estimate);
    remainder = static_cast<std::uint64_t>(rest);
#endif
    int exponent = 63 - shift - k;
    // 5^k is odd, so the remainder is never exactly half of it: no ties.
    if (2 * remainder > divisor) {
        if (++quotient == 0) {
            quotient = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return assemble(quotient, exponent);
}

} // namespace

Extended scaleExactly(std::uint64_t integer, int scale) {
    if (integer == 0)
        return 0;
    return scale >= 0 ? multiply(integer, scale) : divide(integer, -scale);
}

} // namespace vantrel
