#include "numtext/ResultRule.h"

#include "arith/BitCast.h"
#include "numtext/SignificantDigits.h"
#include "numtext/Uint128.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vantrel {
namespace {

constexpr int kPrecision = 7;
constexpr std::uint64_t kTenTo17 = 100000000000000000;
constexpr std::uint64_t kTenTo18 = 1000000000000000000;

constexpr std::array<std::uint32_t, 9> kPowersOfTen = {1,      10,      100,      1000,     10000,
                                                       100000, 1000000, 10000000, 100000000};

// ---------------------------------------------------------------------------
// The 18 digits of a normal number of moderate size: one multiplication of
// its significand by a tabulated power of five and a shift, exact.

// For the binade 2^e <= magnitude < 2^(e+1), magnitude = m * 2^(e-63) with
// bit 63 of m set: the decimal exponent X (10^(X-1) <= magnitude < 10^X) is
// 18 - power, or one more where m > rise (the binade holds a power of ten).
// m * 5^power * 2^-cut is the magnitude times 10^(18 - X), below 10^18;
// where X is one more, power is one less and cut one more.
struct Binade {
    std::uint64_t rise; // ~0: X is the same all through the binade
    int power;
    int cut;
};

// Both powers of five fit in 64 bits and the product in 128.
constexpr int kFirstBinade = -33;
constexpr int kLastBinade = 58;

constexpr std::array<Binade, kLastBinade - kFirstBinade + 1> kBinades = [] {
    std::array<Binade, kLastBinade - kFirstBinade + 1> binades{};
    for (int e = kFirstBinade; e <= kLastBinade; ++e) {
        // 2^e <= magnitude gives 10^(x-1) <= magnitude for x below.
        const int x = ((e * 78913) >> 18) + 1;
        // The least m with m * 2^(e-63) >= 10^x.
        Uint128 least = 0;
        if (x >= 0) {
            Uint128 power = 1;
            for (int k = 0; k < x; ++k)
                power *= 10;
            least = power << (63 - e);
        } else {
            Uint128 power = 1;
            for (int k = 0; k < -x; ++k)
                power *= 10;
            least = ((Uint128{1} << (63 - e)) + power - 1) / power;
        }
        Binade& binade = binades[static_cast<std::size_t>(e - kFirstBinade)];
        binade.rise =
            least > ~std::uint64_t{0} ? ~std::uint64_t{0} : static_cast<std::uint64_t>(least - 1);
        binade.power = 18 - x;
        binade.cut = 63 - e - binade.power;
    }
    return binades;
}();

constexpr bool binadesFit() {
    for (const Binade& binade : kBinades) {
        const bool rises = binade.rise != ~std::uint64_t{0};
        if (binade.power > kLargestFivePower64 || binade.power - (rises ? 1 : 0) < 0 ||
            binade.cut < 1 || binade.cut + 1 > 127)
            return false;
    }
    return true;
}
static_assert(binadesFit());

// Both rules' hot paths are one function each: the helpers they share are
// put in place rather than called.
#define VANTREL_IN_PLACE [[gnu::always_inline]] inline

// `significand` * 2^(e-63) with bit 63 set and e in the table.
VANTREL_IN_PLACE SignificantDigits digitsOfBinade(std::uint64_t significand, int e) {
    const Binade& binade = kBinades[static_cast<std::size_t>(e - kFirstBinade)];
    const int rises = significand > binade.rise ? 1 : 0;
    const int power = binade.power - rises;
    const int cut = binade.cut + rises;
    const Uint128 product =
        static_cast<Uint128>(significand) * kPowersOfFive64[static_cast<std::size_t>(power)];
    std::uint64_t digits = static_cast<std::uint64_t>(product >> cut);
    // The bits cut off, at the top: above 2^127 is more than half.
    const Uint128 rest = product << (128 - cut);
    const Uint128 half = Uint128{1} << 127;
    digits += (rest > half || (rest == half && (digits & 1) != 0)) ? 1 : 0;
    int exponent = 18 - power;
    if (digits == kTenTo18) {
        digits = kTenTo17;
        ++exponent;
    }
    return {digits, exponent};
}

SignificantDigits digitsOf(const ExtendedParts& parts) {
    const int e = static_cast<int>(parts.exponent) - 16383;
    if (e >= kFirstBinade && e <= kLastBinade && (parts.significand >> 63) != 0)
        return digitsOfBinade(parts.significand, e);
    return significantDigits(parts);
}

// ---------------------------------------------------------------------------
// Digits to text.

// n < 10^8: its eight decimal digits as byte values 0 to 9, the first in the
// lowest byte; by halves, quarters and eighths in parallel lanes.
VANTREL_IN_PLACE std::uint64_t digitBytes(std::uint32_t n) {
    std::uint64_t x = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007F;
    x = hundreds | ((x - hundreds * 100) << 16);
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000F;
    return tens | ((x - tens * 10) << 8);
}

void storeText(std::uint64_t bytes, char* out) {
    bytes += 0x3030303030303030;
    if constexpr (std::endian::native == std::endian::big)
        bytes = __builtin_bswap64(bytes);
    std::memcpy(out, &bytes, sizeof bytes);
}

// x / 10^k for x < 2^28 and k <= 8, by a multiplication.
struct Reciprocal {
    std::uint64_t multiplier;
    int shift;
};
constexpr std::array<Reciprocal, 9> kReciprocals = [] {
    std::array<Reciprocal, 9> reciprocals{};
    for (std::size_t k = 0; k < reciprocals.size(); ++k) {
        const std::uint64_t d = kPowersOfTen[k];
        const int shift = 28 + static_cast<int>(std::bit_width(d - 1));
        reciprocals[k] = {((std::uint64_t{1} << shift) + d - 1) / d, shift};
    }
    return reciprocals;
}();

std::uint32_t dividedByPowerOfTen(std::uint32_t x, int k) {
    const Reciprocal& r = kReciprocals[static_cast<std::size_t>(k)];
    return static_cast<std::uint32_t>((x * r.multiplier) >> r.shift);
}

constexpr char kZeros[48] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                             '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                             '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                             '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};

char* writeZero(int decimals, char decimalSeparator, char* out) {
    out[0] = '0';
    out[1] = decimalSeparator;
    std::memcpy(out + 2, kZeros, kMaxWrittenDecimals);
    return out + (decimals > 0 ? 2 + decimals : 1);
}

char* writeSpecial(const Extended& value, char* out) {
    const char* text = isNaN(value) ? "NAN" : signBit(value) ? "-INF" : "INF";
    std::memcpy(out, text, 4);
    return out + std::strlen(text);
}

// The number with these 18 digits and exponent X; 0 <= decimals <= 16.
VANTREL_IN_PLACE char* writeDigits(bool negative, SignificantDigits rounded, int decimals,
                                   char decimalSeparator, char* out) {
    int exponent = rounded.exponent;
    const int places = exponent + decimals;
    if (places < 0)
        return writeZero(decimals, decimalSeparator, out);
    const int kept = std::min(places, kPrecision);

    // Half up on the first eight of the 18 digits, which are all that a
    // rounding to at most seven reads, so a tie there goes away from zero.
    const auto head = static_cast<std::uint32_t>(rounded.digits / 10000000000);
    const std::uint32_t digits =
        dividedByPowerOfTen(head + 5 * kPowersOfTen[static_cast<std::size_t>(7 - kept)], 8 - kept);
    if (digits == 0)
        return writeZero(decimals, decimalSeparator, out);
    // All nines round up to a power of ten: one place more.
    exponent += digits == kPowersOfTen[static_cast<std::size_t>(kept)] ? 1 : 0;
    const std::uint64_t bytes = digitBytes(digits);

    *out = '-';
    out += negative ? 1 : 0;
    if (exponent > kPrecision) {
        // "d.ddddddE37": digits holds seven digits, or 10^7 after a carry.
        const int leading = std::countr_zero(bytes) / 8;
        const int trailing = std::countl_zero(bytes) / 8;
        char text[16];
        storeText(bytes, text);
        std::memcpy(text + 8, kZeros, 8);
        out[0] = text[leading];
        out[1] = decimalSeparator;
        std::memcpy(out + 2, text + leading + 1, 8);
        const int count = 8 - leading - trailing;
        out += count > 1 ? count + 1 : 1;
        *out++ = 'E';
        return std::to_chars(out, out + 8, exponent - 1).ptr;
    }

    // The digits times 10^(places - kept) is the number in units of the last
    // decimal: its text, zeros on either side, ends at `end`, and the last
    // integer + decimals places of it are shown.
    char text[48];
    std::memcpy(text, kZeros, sizeof text);
    storeText(bytes, text + 16);
    const char* end = text + 24 + (places - kept);
    const int integer = exponent > 0 ? exponent : 1;
    const char* first = end - integer - decimals;
    std::memcpy(out, first, 8);
    out += integer;
    if (decimals == 0)
        return out;
    *out = decimalSeparator;
    std::memcpy(out + 1, first + integer, kMaxWrittenDecimals);
    return out + 1 + decimals;
}

char* writeFields(const ExtendedParts& parts, int decimals, char decimalSeparator, char* out) {
    return writeDigits(parts.negative, digitsOf(parts), decimals, decimalSeparator, out);
}

// A text of at most kResultTextCapacity characters into a string kept from
// one text to the next: the size set, then the characters copied over it.
void assignText(std::string& out, const char* text, const char* end) {
    const auto length = static_cast<std::size_t>(end - text);
    out.resize(length);
    std::memcpy(out.data(), text, length);
}

// ---------------------------------------------------------------------------
// Any count of decimals, place by place.

void assignZero(std::string& out, int decimals, char decimalSeparator) {
    out.assign(1, '0');
    if (decimals > 0) {
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(decimals), '0');
    }
}

void formatAnyDecimals(const ExtendedParts& parts, int decimals, char decimalSeparator,
                       std::string& out) {
    const SignificantDigits rounded = digitsOf(parts);
    std::int64_t exponent = rounded.exponent;
    const std::int64_t places = exponent + decimals;
    if (places < 0) {
        assignZero(out, decimals, decimalSeparator);
        return;
    }
    const auto kept = static_cast<std::size_t>(std::min<std::int64_t>(places, kPrecision));
    const auto head = static_cast<std::uint32_t>(rounded.digits / 10000000000);
    std::uint32_t digits = (head + 5 * kPowersOfTen[7 - kept]) / kPowersOfTen[8 - kept];
    if (digits == 0) {
        assignZero(out, decimals, decimalSeparator);
        return;
    }
    std::size_t count = kept;
    if (digits == kPowersOfTen[kept]) {
        digits = 1;
        count = 1;
        ++exponent;
    }
    std::array<char, kPrecision> shown{};
    for (std::size_t k = count; k-- > 0;) {
        shown[k] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    while (shown[count - 1] == '0')
        --count;

    out.clear();
    if (parts.negative)
        out += '-';
    if (exponent > kPrecision) {
        out += shown[0];
        if (count > 1) {
            out += decimalSeparator;
            out.append(shown.data() + 1, count - 1);
        }
        out += 'E';
        out += std::to_string(exponent - 1);
        return;
    }
    // Place k of the text, counted from the first integer place, shows digit
    // k of the kept digits where there is one and '0' elsewhere; that covers
    // both the zeros past the digits and those before them when X < 0.
    const auto place = [&](std::int64_t k) {
        return k >= 0 && k < static_cast<std::int64_t>(count) ? shown[static_cast<std::size_t>(k)]
                                                              : '0';
    };
    if (exponent <= 0)
        out += '0';
    for (std::int64_t k = 0; k < exponent; ++k)
        out += place(k);
    if (decimals > 0) {
        out += decimalSeparator;
        for (std::int64_t k = exponent; k < exponent + decimals; ++k)
            out += place(k);
    }
}

// ---------------------------------------------------------------------------
// Fields of the two kinds of number.

// A normal number (integer bit set) or a true zero is told from its bits at
// once; anything else goes through the arithmetic's own tests.
enum class Kind { Number, Zero, Special };
Kind kindOf(const Extended& value, const ExtendedParts& parts) {
    const bool normal =
        parts.exponent != 0 && parts.exponent != 0x7FFF && (parts.significand >> 63) != 0;
    if (normal)
        return Kind::Number;
    if (parts.exponent == 0 && parts.significand == 0)
        return Kind::Zero;
    if (isNaN(value) || isInf(value))
        return Kind::Special;
    return value == 0 ? Kind::Zero : Kind::Number;
}

// The widening to extended is exact, so a single's fields come straight from
// its own, without a trip through the x87 unit; false for infinities and
// NaNs.
bool widenedParts(float value, ExtendedParts& parts) {
    const auto bits = bitCast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0xFF)
        return false;
    parts = {(bits >> 31) != 0, 0, 0};
    if (biased != 0) {
        parts.significand = static_cast<std::uint64_t>(0x800000 | fraction) << 40;
        parts.exponent = static_cast<std::uint16_t>(biased - 127 + 16383);
    } else if (fraction != 0) {
        // fraction * 2^-149, normalised.
        const int shift = 64 - static_cast<int>(std::bit_width(fraction));
        parts.significand = static_cast<std::uint64_t>(fraction) << shift;
        parts.exponent = static_cast<std::uint16_t>(16383 + 63 - 149 - shift);
    }
    return true;
}

// A single outside the table's binades.
[[gnu::noinline]] char* writeOtherSingle(float value, int decimals, char decimalSeparator,
                                         char* out) {
    ExtendedParts parts{};
    if (!widenedParts(value, parts))
        return writeSpecial(static_cast<Extended>(value), out);
    if (parts.significand == 0)
        return writeZero(decimals, decimalSeparator, out);
    return writeFields(parts, decimals, decimalSeparator, out);
}

} // namespace

char* writeResultText(const Extended& value, int decimals, char decimalSeparator, char* out) {
    const ExtendedParts parts = partsOf(value);
    switch (kindOf(value, parts)) {
    case Kind::Number:
        return writeFields(parts, decimals, decimalSeparator, out);
    case Kind::Zero:
        return writeZero(decimals, decimalSeparator, out);
    case Kind::Special:
        break;
    }
    return writeSpecial(value, out);
}

char* writeResultText(float value, int decimals, char decimalSeparator, char* out) {
    const auto bits = bitCast<std::uint32_t>(value);
    const int e = static_cast<int>((bits >> 23) & 0xFF) - 127;
    if (e >= kFirstBinade && e <= kLastBinade) {
        const std::uint64_t significand = static_cast<std::uint64_t>(0x800000 | (bits & 0x7FFFFF))
                                          << 40;
        return writeDigits((bits >> 31) != 0, digitsOfBinade(significand, e), decimals,
                           decimalSeparator, out);
    }
    return writeOtherSingle(value, decimals, decimalSeparator, out);
}

void formatResultText(const Extended& value, int decimals, char decimalSeparator,
                      std::string& out) {
    if (decimals >= 0 && decimals <= kMaxWrittenDecimals) {
        char text[kResultTextCapacity];
        assignText(out, text, writeResultText(value, decimals, decimalSeparator, text));
        return;
    }
    const ExtendedParts parts = partsOf(value);
    switch (kindOf(value, parts)) {
    case Kind::Number:
        formatAnyDecimals(parts, decimals, decimalSeparator, out);
        return;
    case Kind::Zero:
        assignZero(out, decimals, decimalSeparator);
        return;
    case Kind::Special:
        break;
    }
    char text[kResultTextCapacity];
    out.assign(text, writeSpecial(value, text));
}

void formatResultText(float value, int decimals, char decimalSeparator, std::string& out) {
    if (decimals >= 0 && decimals <= kMaxWrittenDecimals) {
        char text[kResultTextCapacity];
        assignText(out, text, writeResultText(value, decimals, decimalSeparator, text));
        return;
    }
    ExtendedParts parts{};
    if (!widenedParts(value, parts) || parts.significand == 0) {
        formatResultText(static_cast<Extended>(value), decimals, decimalSeparator, out);
        return;
    }
    formatAnyDecimals(parts, decimals, decimalSeparator, out);
}

std::string formatResultText(const Extended& value, int decimals, char decimalSeparator) {
    std::string text;
    formatResultText(value, decimals, decimalSeparator, text);
    return text;
}

} // namespace vantrel
