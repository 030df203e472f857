/*
 * Adds, subtracts, multiplies, divides, takes square roots, compares and converts extended values
 * held as a sign-and-exponent word and a 64-bit significand. An arithmetic operator settles NaN,
 * infinite and zero operands first, then unpacks the others, forms a 128-bit mantissa with bit 127
 * set and hands it to roundPack for rounding. Narrowing to float or double rounds separately, in
 * roundToBinary. Zeros must be filtered out before unpack, which cannot normalise them.
 */
#include "arith/PortableExtended.h"

#include <cmath>
#include <utility>

namespace vantrel {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kBias = 16383;
constexpr int kMaxField = 0x7FFF;

// The negative quiet NaN the unit gives for an invalid operation.
constexpr PortableExtended kIndefinite = PortableExtended::fromFields(0xFFFF, 0xC000000000000000);

PortableExtended infinity(bool negative) {
    return PortableExtended::fromFields(negative ? 0xFFFF : 0x7FFF, kIntegerBit);
}

PortableExtended zero(bool negative) {
    return PortableExtended::fromFields(negative ? 0x8000 : 0, 0);
}

PortableExtended quiet(PortableExtended nan) {
    return PortableExtended::fromFields(nan.signExponent(),
                                        nan.significand() | (std::uint64_t{1} << 62));
}

// With one NaN operand that NaN, with two the one of the larger significand
// or, of equal ones, the positive one; made quiet either way.
PortableExtended propagate(PortableExtended a, PortableExtended b) {
    if (a.isNaN() && b.isNaN()) {
        // Compared before either is made quiet, so bit 62 counts and a quiet NaN beats a
        // signalling one.
        if (a.significand() != b.significand())
            return quiet(a.significand() > b.significand() ? a : b);
        return quiet(a.signBit() ? b : a);
    }
    return quiet(a.isNaN() ? a : b);
}

bool isZero(PortableExtended x) {
    return (x.signExponent() & 0x7FFF) == 0 && x.significand() == 0;
}

// A finite non-zero value as sign * significand * 2^(exponent - 63) with the
// integer bit set; subnormals are normalised.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

// The value must not be zero: countl_zero would give 64, and shifting 64 bits by 64 is undefined.
// Field 0 shares the exponent of field 1, -16382, so the smallest subnormal, significand 1, is
// shifted by 63 and gets exponent -16445.
Unpacked unpack(PortableExtended x) {
    const int field = x.signExponent() & 0x7FFF;
    std::uint64_t significand = x.significand();
    int exponent = (field == 0 ? 1 : field) - kBias;
    const int zeros = std::countl_zero(significand);
    significand <<= zeros;
    exponent -= zeros;
    return {x.signBit(), exponent, significand};
}

// Keeps a trace of the lost bits in bit 0, so that a value just above a tie is not taken for the
// tie: binary 10100 shifted by 3 gives 11, not 10.
Uint128 shiftRightSticky(Uint128 value, int shift) {
    if (shift <= 0)
        return value;
    if (shift >= 128)
        return value != 0 ? 1 : 0;
    const Uint128 lost = value & ((Uint128{1} << shift) - 1);
    return (value >> shift) | (lost != 0 ? 1 : 0);
}

// Rounds mantissa * 2^(exponent - 127), with bit 127 of the mantissa set and
// anything below bit 0 folded into bit 0, to the format: nearest even, tiny
// values rounded once at the subnormals' precision, overflow to infinity.
PortableExtended roundPack(bool negative, int exponent, Uint128 mantissa) {
    int field = exponent + kBias;
    if (field >= kMaxField)
        return infinity(negative);
    if (field <= 0) {
        // Field 0 has the scale of field 1, so a computed field of 0 shifts by 1 and one of -2 by
        // 3. Shifting before the rounding below means the value is rounded just once.
        mantissa = shiftRightSticky(mantissa, 1 - field);
        field = 0;
    }
    std::uint64_t significand = static_cast<std::uint64_t>(mantissa >> 64);
    const auto rest = static_cast<std::uint64_t>(mantissa);
    if (rest > kIntegerBit || (rest == kIntegerBit && (significand & 1) != 0)) {
        // All ones plus one wraps to 0, standing for 2^64: the same value is 2^63 with the
        // exponent one higher. A subnormal cannot wrap, as its shift cleared bit 63.
        if (++significand == 0) {
            significand = kIntegerBit;
            if (++field >= kMaxField)
                return infinity(negative);
        }
    }
    if (field == 0 && (significand & kIntegerBit) != 0)
        field = 1; // rounded up from the subnormals to the smallest normal
    if (significand == 0)
        return zero(negative);
    return PortableExtended::fromFields(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field),
                                        significand);
}

// The bits of a binary format with `fractionBits` fraction bits and exponent
// bias `bias` nearest to a finite non-zero value, or its infinity.
std::uint64_t roundToBinary(Unpacked x, int fractionBits, int bias) {
    const int smallestNormal = 1 - bias;
    const std::uint64_t infinityBits = static_cast<std::uint64_t>(2 * bias + 1) << fractionBits;
    if (x.exponent > bias)
        return infinityBits;
    int shift = 63 - fractionBits;
    if (x.exponent < smallestNormal)
        shift += smallestNormal - x.exponent;
    std::uint64_t kept = 0;
    // At a shift of 64 the value is at least half the smallest subnormal and gives 1, unless it is
    // exactly the half, a tie that goes to the even 0. Beyond 64 it is under the half and stays 0.
    if (shift < 64) {
        kept = x.significand >> shift;
        const std::uint64_t rest = x.significand & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (kept & 1) != 0))
            ++kept;
    } else if (shift == 64) {
        kept = x.significand > kIntegerBit ? 1 : 0;
    }
    if (x.exponent < smallestNormal)
        return kept; // a carry into the implicit bit gives the smallest normal
    const auto field = static_cast<std::uint64_t>(x.exponent + bias);
    // kept still holds the leading 1 that the format leaves implicit, and this adds one to the
    // field: 1.0 as a float is (126 << 23) + 2^23 = 0x3F800000. A rounding carry moves into the
    // field the same way.
    const std::uint64_t bits = ((field - 1) << fractionBits) + kept;
    return bits >= infinityBits ? infinityBits : bits;
}

std::uint64_t toBinary(PortableExtended x, int fractionBits, int bias, int signPosition) {
    const std::uint64_t sign = x.signBit() ? std::uint64_t{1} << signPosition : 0;
    const std::uint64_t infinityBits = static_cast<std::uint64_t>(2 * bias + 1) << fractionBits;
    // The top payload bits are kept. Without the forced quiet bit, a payload with only low bits
    // would be cut to zero and read as an infinity.
    if (x.isNaN())
        return sign | infinityBits | (std::uint64_t{1} << (fractionBits - 1)) |
               ((x.significand() << 1) >> (64 - fractionBits));
    if (x.isInf())
        return sign | infinityBits;
    if (isZero(x))
        return sign;
    return sign | roundToBinary(unpack(x), fractionBits, bias);
}

// Works on signed values: `subtract` flips the sign that b counts with. NaNs are passed on before
// that sign is used, so a subtraction leaves a NaN's own sign alone.
PortableExtended addMagnitudes(PortableExtended a, PortableExtended b, bool subtract) {
    const bool bNegative = b.signBit() != subtract;
    if (a.isNaN() || b.isNaN())
        return propagate(a, b);
    if (a.isInf() || b.isInf()) {
        if (a.isInf() && b.isInf() && a.signBit() != bNegative)
            return kIndefinite;
        return a.isInf() ? a : infinity(bNegative);
    }
    // Two zeros give -0 only if both count as negative: -0 - +0 is -0, but +0 - +0 is +0.
    if (isZero(a) && isZero(b))
        return zero(a.signBit() && bNegative);
    if (isZero(b))
        return a;
    if (isZero(a))
        return PortableExtended::fromFields(
            static_cast<std::uint16_t>((b.signExponent() & 0x7FFF) | (bNegative ? 0x8000 : 0)),
            b.significand());

    Unpacked x = unpack(a);
    Unpacked y = unpack(b);
    y.negative = bNegative;
    // With the larger magnitude first, the shift below is not negative, the difference cannot
    // wrap, and the result takes the sign of x.
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand))
        std::swap(x, y);
    const Uint128 large = static_cast<Uint128>(x.significand) << 64;
    const Uint128 small =
        shiftRightSticky(static_cast<Uint128>(y.significand) << 64, x.exponent - y.exponent);
    int exponent = x.exponent;
    Uint128 sum = 0;
    if (x.negative == y.negative) {
        sum = large + small;
        if (sum < large) { // carried out of bit 127
            // Puts the lost carry back as bit 127: 1 + 1 adds 2^127 twice, wraps to 0 and becomes
            // 2^127 with exponent 1.
            sum = (sum >> 1) | (sum & 1) | (Uint128{1} << 127);
            ++exponent;
        }
    } else {
        sum = large - small;
        // Exact cancellation gives +0 in nearest rounding, whatever the operands' signs.
        if (sum == 0)
            return zero(false);
        // Cancellation can empty the high half: 1 minus 1 - 2^-64 leaves only bit 63, so the shift
        // is 64 and the exponent becomes -64.
        const auto high = static_cast<std::uint64_t>(sum >> 64);
        const int zeros = high != 0 ? std::countl_zero(high)
                                    : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
        sum <<= zeros;
        exponent -= zeros;
    }
    return roundPack(x.negative, exponent, sum);
}

} // namespace

PortableExtended::PortableExtended(long double value) noexcept {
    if (std::isnan(value)) {
        *this = fromFields(std::signbit(value) ? 0xFFFF : 0x7FFF, 0xC000000000000000);
    } else if (std::isinf(value)) {
        *this = infinity(std::signbit(value));
    } else if (value == 0) {
        *this = zero(std::signbit(value));
    } else {
        // frexp gives a fraction in [1/2, 1), so scaling by 2^128 sets bit 127 as roundPack
        // requires, and the exponent falls by one: 1.0 becomes mantissa 2^127 with exponent 0.
        int exponent = 0;
        const long double fraction = std::frexp(std::fabs(value), &exponent);
        // Every significant bit of a long double of up to 128 bits.
        const auto mantissa = static_cast<Uint128>(std::ldexp(fraction, 128));
        *this = roundPack(std::signbit(value), exponent - 1, mantissa);
    }
}

PortableExtended::operator float() const noexcept {
    return bitCast<float>(static_cast<std::uint32_t>(toBinary(*this, 23, 127, 31)));
}

PortableExtended::operator double() const noexcept {
    return bitCast<double>(toBinary(*this, 52, 1023, 63));
}

PortableExtended::operator long double() const noexcept {
    static_assert(std::numeric_limits<long double>::digits >= 64 &&
                      std::numeric_limits<long double>::max_exponent >= 16384 &&
                      std::numeric_limits<long double>::min_exponent -
                              std::numeric_limits<long double>::digits <=
                          -16445,
                  "long double must hold every extended value");
    if (isNaN())
        return signBit() ? -std::numeric_limits<long double>::quiet_NaN()
                         : std::numeric_limits<long double>::quiet_NaN();
    if (isInf())
        return signBit() ? -std::numeric_limits<long double>::infinity()
                         : std::numeric_limits<long double>::infinity();
    if (isZero(*this))
        return signBit() ? -0.0L : 0.0L;
    const Unpacked x = unpack(*this);
    const long double magnitude =
        std::ldexp(static_cast<long double>(x.significand), x.exponent - 63);
    return x.negative ? -magnitude : magnitude;
}

PortableExtended PortableExtended::sqrt(double value) noexcept {
    const PortableExtended x(value);
    if (x.isNaN())
        return quiet(x);
    if (isZero(x) || x.isInf())
        return x;
    const Unpacked u = unpack(x);
    // sqrt(s * 2^(e - 63)) = sqrt(n) * 2^((e - 63 - k) / 2) for n = s * 2^k, with
    // k = 63 or 64 so that the power is whole and n has 127 or 128 bits.
    const int k = ((u.exponent - 63) % 2 == 0) ? 64 : 63;
    // For the value 4, exponent 2 makes k 63 and n 2^126, whose root is 2^63; half is then -62 and
    // roundPack gets exponent 1, which is 2.
    const Uint128 n = static_cast<Uint128>(u.significand) << k;
    const double estimate = std::sqrt(static_cast<double>(n));
    // An n near 2^128 can round up on its way to double and give an estimate of 2^64, which does
    // not fit the conversion; hence the limits.
    Uint128 guess = estimate >= 0x1p64  ? ~std::uint64_t{0}
                    : estimate < 0x1p63 ? kIntegerBit
                                        : static_cast<std::uint64_t>(estimate);
    // One Newton step from a 53-bit estimate leaves an error of one or two.
    guess = (guess + n / guess) >> 1;
    std::uint64_t root =
        guess > ~std::uint64_t{0} ? ~std::uint64_t{0} : static_cast<std::uint64_t>(guess);
    // The two loops make root the whole part of the square root. The second uses (r + 1)^2 - r^2 =
    // 2r + 1, so that rest stays n - root^2.
    while (static_cast<Uint128>(root) * root > n)
        --root;
    Uint128 rest = n - static_cast<Uint128>(root) * root;
    while (rest >= 2 * static_cast<Uint128>(root) + 1) {
        rest -= 2 * static_cast<Uint128>(root) + 1;
        ++root;
    }
    // The true root lies above root + 1/2 exactly when rest > root; it is
    // never exactly there.
    const std::uint64_t low = rest == 0 ? 0 : rest > root ? 0xC000000000000000 : 0x4000000000000000;
    const int half = (u.exponent - 63 - k) / 2;
    return roundPack(false, half + 127 - 64, (static_cast<Uint128>(root) << 64) | low);
}

PortableExtended operator+(PortableExtended a, PortableExtended b) noexcept {
    return addMagnitudes(a, b, false);
}

PortableExtended operator-(PortableExtended a, PortableExtended b) noexcept {
    return addMagnitudes(a, b, true);
}

PortableExtended operator*(PortableExtended a, PortableExtended b) noexcept {
    if (a.isNaN() || b.isNaN())
        return propagate(a, b);
    const bool negative = a.signBit() != b.signBit();
    if (a.isInf() || b.isInf())
        return isZero(a) || isZero(b) ? kIndefinite : infinity(negative);
    if (isZero(a) || isZero(b))
        return zero(negative);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    // Both factors are at least 2^63, so the product is at least 2^126 and one shift is enough to
    // set bit 127. 1 * 1 is shifted; 1.5 * 1.5 is not and keeps exponent 1.
    Uint128 product = static_cast<Uint128>(x.significand) * y.significand;
    int exponent = x.exponent + y.exponent + 1;
    if ((product >> 127) == 0) {
        product <<= 1;
        --exponent;
    }
    return roundPack(negative, exponent, product);
}

PortableExtended operator/(PortableExtended a, PortableExtended b) noexcept {
    if (a.isNaN() || b.isNaN())
        return propagate(a, b);
    const bool negative = a.signBit() != b.signBit();
    if (a.isInf())
        return b.isInf() ? kIndefinite : infinity(negative);
    if (b.isInf())
        return zero(negative);
    if (isZero(b))
        return isZero(a) ? kIndefinite : infinity(negative);
    if (isZero(a))
        return zero(negative);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    // A quotient of exactly 64 bits: x / y in [1, 2) takes 63 more bits,
    // in (1/2, 1) one more.
    const bool atLeastOne = x.significand >= y.significand;
    // For 1 / 3, 2^63 is below 3 * 2^62 and is shifted by 64. The quotient is 0xAAAAAAAAAAAAAAAA,
    // and the rest 2^63 is over half the divisor, so it rounds up, with exponent -2.
    const Uint128 dividend = static_cast<Uint128>(x.significand) << (atLeastOne ? 63 : 64);
    const auto quotient = static_cast<std::uint64_t>(dividend / y.significand);
    const auto rest = static_cast<std::uint64_t>(dividend % y.significand);
    // The rest against half the divisor decides the rounding; folded into
    // the bits below the quotient so that roundPack can round anywhere.
    std::uint64_t low = 0;
    if (rest != 0) {
        // Compared with what is missing to the divisor, because doubling the rest could overflow
        // 64 bits.
        const std::uint64_t other = y.significand - rest;
        low = rest > other ? 0xC000000000000000 : rest == other ? kIntegerBit : 0x4000000000000000;
    }
    const int exponent = x.exponent - y.exponent - (atLeastOne ? 0 : 1);
    return roundPack(negative, exponent, (static_cast<Uint128>(quotient) << 64) | low);
}

bool operator==(PortableExtended a, PortableExtended b) noexcept {
    if (a.isNaN() || b.isNaN())
        return false;
    if (isZero(a) && isZero(b))
        return true;
    return a.signExponent() == b.signExponent() && a.significand() == b.significand();
}

bool operator<(PortableExtended a, PortableExtended b) noexcept {
    // Equality is ruled out first; otherwise the sign test would put -0 below +0.
    if (a.isNaN() || b.isNaN() || a == b)
        return false;
    if (a.signBit() != b.signBit())
        return a.signBit();
    // With the exponent above the significand, keys order magnitudes as plain integers, infinity
    // on top. Between two negative values the larger key is the smaller number.
    const auto key = [](PortableExtended x) {
        return (static_cast<Uint128>(x.signExponent() & 0x7FFF) << 64) | x.significand();
    };
    return a.signBit() ? key(b) < key(a) : key(a) < key(b);
}

} // namespace vantrel
