#include "numtext/SignificantDigits.h"

#include "numtext/Uint128.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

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

// The magnitude as an odd integer times a power of two.
struct OddInteger {
    std::uint64_t integer;
    int exponent;
};
OddInteger oddInteger(const ExtendedParts& parts) {
    const std::uint64_t significand = parts.significand;
    const int zeros = std::countr_zero(significand);
    return {significand >> zeros, (parts.exponent == 0 ? 1 : parts.exponent) - 16383 - 63 + zeros};
}

// The digits in integer arithmetic, for all magnitudes whose exact product
// with the needed power of ten fits in 128 bits: every widened single from
// about 10^-27 up.
std::optional<SignificantDigits> digitsExactly(const ExtendedParts& parts) {
    auto [integer, exponent] = oddInteger(parts);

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

// A wide unsigned integer of 64-bit limbs, least significant first, large
// enough for every extended magnitude times the power of ten that brings it
// to 18 digits: 5^4970 and 2^16384 both take under 190 limbs.
class WideInteger {
public:
    explicit WideInteger(std::uint64_t value) noexcept {
        limbs_[0] = value;
        size_ = value != 0 ? 1 : 0;
    }

    static WideInteger powerOfFive(int exponent) noexcept {
        WideInteger power(1);
        for (; exponent > kLargestFivePower64; exponent -= kLargestFivePower64)
            power.multiply(kPowersOfFive64[kLargestFivePower64]);
        power.multiply(kPowersOfFive64[static_cast<std::size_t>(exponent)]);
        return power;
    }

    int bitLength() const noexcept {
        return size_ == 0 ? 0
                          : static_cast<int>(64 * (size_ - 1) + std::bit_width(limbs_[size_ - 1]));
    }

    bool bit(int index) const noexcept {
        const auto limb = static_cast<std::size_t>(index / 64);
        return limb < size_ && ((limbs_[limb] >> (index % 64)) & 1) != 0;
    }

    // Any bit below `index` set.
    bool anyBitBelow(int index) const noexcept {
        const auto whole = static_cast<std::size_t>(index / 64);
        for (std::size_t k = 0; k < whole && k < size_; ++k)
            if (limbs_[k] != 0)
                return true;
        const int part = index % 64;
        return part != 0 && whole < size_ &&
               (limbs_[whole] & ((std::uint64_t{1} << part) - 1)) != 0;
    }

    // The 64 bits from `index` up (bits beyond the top read as zero).
    std::uint64_t bitsFrom(int index) const noexcept {
        const auto limb = static_cast<std::size_t>(index / 64);
        const int shift = index % 64;
        const std::uint64_t low = limb < size_ ? limbs_[limb] >> shift : 0;
        const std::uint64_t high =
            shift != 0 && limb + 1 < size_ ? limbs_[limb + 1] << (64 - shift) : 0;
        return low | high;
    }

    void multiply(std::uint64_t factor) noexcept {
        std::uint64_t carry = 0;
        for (std::size_t k = 0; k < size_; ++k) {
            const Uint128 product = static_cast<Uint128>(limbs_[k]) * factor + carry;
            limbs_[k] = static_cast<std::uint64_t>(product);
            carry = static_cast<std::uint64_t>(product >> 64);
        }
        if (carry != 0)
            limbs_[size_++] = carry;
        trim();
    }

    void shiftLeft(int count) noexcept {
        if (size_ == 0 || count == 0)
            return;
        const auto whole = static_cast<std::size_t>(count / 64);
        const int part = count % 64;
        std::size_t size = size_ + whole + 1;
        for (std::size_t k = size; k-- > 0;) {
            const std::uint64_t high = k >= whole && k - whole < size_ ? limbs_[k - whole] : 0;
            const std::uint64_t low =
                part != 0 && k >= whole + 1 && k - whole - 1 < size_ ? limbs_[k - whole - 1] : 0;
            limbs_[k] = part != 0 ? (high << part) | (low >> (64 - part)) : high;
        }
        size_ = size;
        trim();
    }

    // this -= other, where other <= this.
    void subtract(const WideInteger& other) noexcept {
        std::uint64_t borrow = 0;
        for (std::size_t k = 0; k < size_; ++k) {
            const std::uint64_t subtrahend = k < other.size_ ? other.limbs_[k] : 0;
            const std::uint64_t difference = limbs_[k] - subtrahend - borrow;
            borrow = (limbs_[k] < subtrahend || (limbs_[k] == subtrahend && borrow != 0)) ? 1 : 0;
            limbs_[k] = difference;
        }
        trim();
    }

    friend int compare(const WideInteger& a, const WideInteger& b) noexcept {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (std::size_t k = a.size_; k-- > 0;)
            if (a.limbs_[k] != b.limbs_[k])
                return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        return 0;
    }

private:
    void trim() noexcept {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    std::array<std::uint64_t, 192> limbs_{};
    std::size_t size_ = 0;
};

// numerator / denominator rounded to an integer, to nearest (the
// denominator is odd times a power of two no smaller than the numerator's,
// or the quotient is exact, so no tie arises); std::nullopt where the
// quotient leaves 64 bits.
std::optional<std::uint64_t> roundedQuotient(const WideInteger& numerator,
                                             const WideInteger& denominator) {
    // An estimate from the leading 64 bits of the denominator, never above
    // the quotient and at most a few below it.
    const int cut = std::max(denominator.bitLength() - 64, 0);
    if (numerator.bitLength() > cut + 128)
        return std::nullopt;
    const Uint128 leading =
        (static_cast<Uint128>(numerator.bitsFrom(cut + 64)) << 64) | numerator.bitsFrom(cut);
    const std::uint64_t divisorTop = denominator.bitsFrom(cut);
    const Uint128 estimate = cut == 0 ? leading / divisorTop : leading / (Uint128{divisorTop} + 1);
    if (estimate >> 64 != 0)
        return std::nullopt;
    auto quotient = static_cast<std::uint64_t>(estimate);
    WideInteger rest = numerator;
    WideInteger product = denominator;
    product.multiply(quotient);
    rest.subtract(product);
    while (compare(rest, denominator) >= 0) {
        rest.subtract(denominator);
        if (++quotient == 0)
            return std::nullopt;
    }
    rest.shiftLeft(1);
    const int half = compare(rest, denominator);
    if (half > 0 || (half == 0 && (quotient & 1) != 0)) {
        if (++quotient == 0)
            return std::nullopt;
    }
    return quotient;
}

// integer * 2^exponent * 10^scale rounded to an integer, to nearest with ties
// to even, in wide integers: any extended magnitude, any scale that brings it
// near 18 digits. std::nullopt where the result leaves 64 bits.
std::optional<std::uint64_t> roundedTimesPowerOfTenWide(std::uint64_t integer, int exponent,
                                                        int scale) {
    if (scale >= 0) {
        // integer * 5^scale * 2^(exponent + scale)
        WideInteger product = WideInteger::powerOfFive(scale);
        product.multiply(integer);
        const int shift = exponent + scale;
        if (shift >= 0) {
            if (product.bitLength() + shift > 64)
                return std::nullopt;
            return product.bitsFrom(0) << shift;
        }
        const int cut = -shift;
        if (product.bitLength() - cut > 64)
            return std::nullopt;
        const std::uint64_t whole = product.bitsFrom(cut);
        const bool above = product.bit(cut - 1);
        const bool up = above && (product.anyBitBelow(cut - 1) || (whole & 1) != 0);
        if (up && whole == ~std::uint64_t{0})
            return std::nullopt;
        return whole + (up ? 1 : 0);
    }
    // integer * 2^exponent / 5^t with t = -scale: the powers of two go to
    // whichever side keeps both integers.
    const int t = -scale;
    WideInteger numerator(integer);
    WideInteger denominator = WideInteger::powerOfFive(t);
    const int shift = exponent - t;
    if (shift >= 0)
        numerator.shiftLeft(shift);
    else
        denominator.shiftLeft(-shift);
    return roundedQuotient(numerator, denominator);
}

// Any extended magnitude, in wide integers: slower than the 128-bit path,
// used only beyond it.
SignificantDigits digitsWide(const ExtendedParts& parts) {
    auto [integer, exponent] = oddInteger(parts);

    // 2^(bits-1) <= magnitude < 2^bits gives X or X - 1; 1292913986 / 2^32
    // is log10(2) to within 2^-32, exact enough for every extended exponent.
    const int bits = exponent + static_cast<int>(std::bit_width(integer));
    int decimalExponent =
        static_cast<int>((static_cast<std::int64_t>(bits - 1) * 1292913986) >> 32) + 1;
    // The scaled value grows as the estimate falls: at most one step either way.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<std::uint64_t> scaled =
            roundedTimesPowerOfTenWide(integer, exponent, 18 - decimalExponent);
        if (!scaled || *scaled > kTenTo18) {
            ++decimalExponent;
            continue;
        }
        if (*scaled == kTenTo18)
            return SignificantDigits{kTenTo17, decimalExponent + 1};
        if (*scaled < kTenTo17) {
            --decimalExponent;
            continue;
        }
        return SignificantDigits{*scaled, decimalExponent};
    }
    return SignificantDigits{kTenTo17, decimalExponent}; // never here
}

} // namespace

SignificantDigits significantDigits(const ExtendedParts& parts) {
    if (const std::optional<SignificantDigits> exact = digitsExactly(parts))
        return *exact;
    return digitsWide(parts);
}

// Reads the bits in place rather than storing a copy.
SignificantDigits significantDigits(const Extended& value) {
    return significantDigits(partsOf(value));
}

} // namespace vantrel
