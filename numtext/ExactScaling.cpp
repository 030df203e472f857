#include "numtext/ExactScaling.h"

#include "arith/BitCast.h"
#include "numtext/Uint128.h"

#include <array>
#include <bit>

namespace vantrel {
namespace {

static_assert(kExactScaleLimit <= kLargestFivePower64);

// The 128-bit reciprocals, for products that stand in for the slow 128-bit
// division.
constexpr std::array<Uint128, kExactScaleLimit + 1> kReciprocals =
    detail::fivePowerReciprocals<Uint128>();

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
#if defined(__x86_64__)
    // The unit's own 128-by-64 division, which this quotient cannot overflow.
    std::uint64_t quotient = 0;
    std::uint64_t rest = 0;
    asm("divq %[divisor]"
        : "=a"(quotient), "=d"(rest)
        : "a"(static_cast<std::uint64_t>(dividend)),
          "d"(static_cast<std::uint64_t>(dividend >> 64)), [divisor] "rm"(divisor)
        : "cc");
#else
    // dividend * R / 2^(128 + t) falls short of the quotient by less than
    // dividend / 2^(128 + t) < 2^-63, so its floor is the quotient or one
    // less; the remainder tells which. With dividend = integer * 2^shift the
    // product is integer * R, 192 bits, of which the top 128 are needed.
    const Uint128 reciprocal = kReciprocals[static_cast<std::size_t>(k)];
    const Uint128 low = static_cast<Uint128>(integer) * static_cast<std::uint64_t>(reciprocal);
    const Uint128 high =
        static_cast<Uint128>(integer) * static_cast<std::uint64_t>(reciprocal >> 64);
    const Uint128 top = high + (low >> 64);
    const int t = static_cast<int>(std::bit_width(divisor)) - 1;
    // 64 + t - shift is below 64.
    auto quotient = static_cast<std::uint64_t>(top >> ((64 + t - shift) & 63));
    // Both corrections without a branch: either way is as likely as the other.
    // The remainder is below 2 * divisor < 2^64, so 64 bits of it are enough.
    std::uint64_t rest = static_cast<std::uint64_t>(dividend) - quotient * divisor;
    const bool under = rest >= divisor;
    quotient += under ? 1 : 0;
    rest -= under ? divisor : 0;
#endif
    int exponent = 63 - shift - k;
    // 5^k is odd, so the remainder is never exactly half of it: no ties. Up
    // or down is as likely, so no branch.
    quotient += 2 * rest > divisor ? 1 : 0;
    if (quotient == 0) [[unlikely]] {
        quotient = std::uint64_t{1} << 63;
        ++exponent;
    }
    return assemble(quotient, exponent);
}

} // namespace

// The header's table is the top half of this one.
static_assert([] {
    for (std::size_t k = 0; k < kReciprocals.size(); ++k)
        if (detail::kQuotientReciprocals[k] != static_cast<std::uint64_t>(kReciprocals[k] >> 64))
            return false;
    return true;
}());

float detail::exactSingleOfQuotient(std::uint32_t integer, int k, std::uint32_t sign) {
    // As in divide, with a divisor of one for k = 0 and no branch on the
    // digits: integer * 2^shift / 5^k, its quotient of 64 bits, rounded.
    const std::uint64_t divisor = kPowersOfFive64[static_cast<std::size_t>(k)];
    const int t = static_cast<int>(std::bit_width(divisor)) - 1;
    int shift = 64 + t - static_cast<int>(std::bit_width(integer));
    shift += (static_cast<Uint128>(integer) << shift) < (static_cast<Uint128>(divisor) << 63);
    const Uint128 reciprocal = kReciprocals[static_cast<std::size_t>(k)];
    const Uint128 low = static_cast<Uint128>(integer) * static_cast<std::uint64_t>(reciprocal);
    const Uint128 high =
        static_cast<Uint128>(integer) * static_cast<std::uint64_t>(reciprocal >> 64);
    const Uint128 top = high + (low >> 64);
    auto quotient = static_cast<std::uint64_t>(top >> ((64 + t - shift) & 63));
    // Up or down is as likely at each step, so each is told by the sign bit
    // of a difference rather than by a branch. The remainder lies below
    // 2 * divisor < 2^64, so 64 bits of it are enough.
    std::uint64_t rest =
        static_cast<std::uint64_t>(static_cast<Uint128>(integer) << shift) - quotient * divisor;
    const std::uint64_t under = ~((rest - divisor) >> 63) & 1;
    quotient += under;
    rest -= divisor & (0 - under);
    // Rounding up does not carry out of 64 bits: integer / 5^k lies closer
    // to no power of two than 2^-63 of it.
    quotient += (divisor - 2 * rest) >> 63;
    const int exponent = 63 - shift - k;

    // Then to 24 bits, to nearest even: the 40 bits cut off, plus just under
    // half and the last bit kept, reach 2^40 exactly when it rounds up.
    const std::uint64_t kept = quotient >> 40;
    const std::uint64_t cut = quotient & ((std::uint64_t{1} << 40) - 1);
    const std::uint64_t significand =
        kept + ((cut + (kept & 1) + (std::uint64_t{1} << 39) - 1) >> 40);
    // A carry out of the 24 bits leaves zeros below it: the next binade.
    const auto carry = static_cast<std::uint32_t>(significand >> 24);
    const auto biased = static_cast<std::uint32_t>(exponent + 127) + carry;
    return bitCast<float>(sign | biased << 23 |
                          (static_cast<std::uint32_t>(significand >> carry) & 0x7FFFFF));
}

Extended scaleExactly(std::uint64_t integer, int scale) {
    if (integer == 0)
        return 0;
    return scale >= 0 ? multiply(integer, scale) : divide(integer, -scale);
}

} // namespace vantrel
