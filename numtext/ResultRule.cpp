#include "numtext/ResultRule.h"

#include "arith/BitCast.h"
#include "numtext/SignificantDigits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vantrel {
namespace {

constexpr int kPrecision = 7;

void assignZero(std::string& out, int decimals, char decimalSeparator) {
    out.assign(1, '0');
    if (decimals > 0) {
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(decimals), '0');
    }
}

// The eight leading digits of `head` (below 10^8) as text, by pairs: four
// short chains instead of one of eight divisions.
void writeEightDigits(std::uint32_t head, char* out) {
    static constexpr std::array<char, 200> kPairs = [] {
        std::array<char, 200> pairs{};
        for (std::size_t i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char>('0' + i / 10);
            pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    const std::uint32_t high = head / 10000, low = head % 10000;
    const std::uint32_t quarters[4] = {high / 100, high % 100, low / 100, low % 100};
    for (std::size_t i = 0; i < 4; ++i) {
        out[2 * i] = kPairs[2 * quarters[i]];
        out[2 * i + 1] = kPairs[2 * quarters[i] + 1];
    }
}

// Any finite number but zero, by its fields.
void formatFields(const ExtendedParts& parts, int decimals, char decimalSeparator,
                  std::string& out) {
    const bool negative = parts.negative;
    const SignificantDigits rounded = significantDigits(parts);
    std::int64_t exponent = rounded.exponent;
    const std::int64_t places = exponent + decimals;
    if (places < 0) {
        assignZero(out, decimals, decimalSeparator);
        return;
    }
    const std::size_t kept = static_cast<std::size_t>(std::min<std::int64_t>(places, kPrecision));

    // The first eight of the 18 digits are all that the rounding below reads.
    std::array<char, kPrecision + 1> leading{};
    writeEightDigits(static_cast<std::uint32_t>(rounded.digits / 10000000000), leading.data());

    // Half up on the 18-digit string, so a tie there goes away from zero.
    std::array<char, kPrecision> digits{};
    std::copy_n(leading.begin(), kept, digits.begin());
    std::size_t count = kept;
    if (leading[kept] >= '5') {
        while (count > 0 && digits[count - 1] == '9')
            --count;
        if (count == 0) {
            digits[0] = '1';
            count = 1;
            ++exponent;
        } else {
            ++digits[count - 1];
        }
    }
    while (count > 0 && digits[count - 1] == '0')
        --count;
    if (count == 0) {
        assignZero(out, decimals, decimalSeparator);
        return;
    }

    if (exponent > kPrecision) {
        // At most "-d.ddddddE4951".
        char text[24];
        char* end = text;
        if (negative)
            *end++ = '-';
        *end++ = digits[0];
        if (count > 1) {
            *end++ = decimalSeparator;
            end = std::copy_n(digits.data() + 1, count - 1, end);
        }
        *end++ = 'E';
        end = std::to_chars(end, text + sizeof text, exponent - 1).ptr;
        out.assign(text, end);
        return;
    }

    // Place k of the text, counted from the first integer place, shows digit
    // k of the string where there is one and '0' elsewhere; that covers both
    // the zeros past the digits and those before them when X < 0.
    const std::size_t integerPlaces = exponent > 0 ? static_cast<std::size_t>(exponent) : 1;
    const std::size_t fractionPlaces = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
    const std::size_t length =
        (negative ? 1 : 0) + integerPlaces + (fractionPlaces > 0 ? 1 + fractionPlaces : 0);
    const auto place = [&](std::int64_t k) {
        return k >= 0 && k < static_cast<std::int64_t>(count) ? digits[static_cast<std::size_t>(k)]
                                                              : '0';
    };
    const auto write = [&](char* text) {
        if (negative)
            *text++ = '-';
        if (exponent <= 0)
            *text++ = '0';
        for (std::int64_t k = 0; k < exponent; ++k)
            *text++ = place(k);
        if (fractionPlaces > 0) {
            *text++ = decimalSeparator;
            for (std::int64_t k = exponent; k < exponent + decimals; ++k)
                *text++ = place(k);
        }
    };
    char buffer[32];
    if (length <= sizeof buffer) {
        write(buffer);
        out.assign(buffer, length);
        return;
    }
    out.resize(length);
    write(out.data());
}

} // namespace

void formatResultText(const Extended& value, int decimals, char decimalSeparator,
                      std::string& out) {
    // A normal number (integer bit set) or a true zero is told from its bits
    // at once; anything else goes through the arithmetic's own tests.
    const ExtendedParts parts = partsOf(value);
    const bool normal =
        parts.exponent != 0 && parts.exponent != 0x7FFF && (parts.significand >> 63) != 0;
    if (!normal) {
        if (parts.exponent == 0 && parts.significand == 0) {
            assignZero(out, decimals, decimalSeparator);
            return;
        }
        if (isNaN(value)) {
            out.assign("NAN");
            return;
        }
        if (isInf(value)) {
            out.assign(signBit(value) ? "-INF" : "INF");
            return;
        }
        if (value == 0) {
            assignZero(out, decimals, decimalSeparator);
            return;
        }
    }
    formatFields(parts, decimals, decimalSeparator, out);
}

void formatResultText(float value, int decimals, char decimalSeparator, std::string& out) {
    // The widening to extended is exact, so its fields come straight from
    // the single's, without a trip through the x87 unit.
    const auto bits = bitCast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0xFF) {
        formatResultText(static_cast<Extended>(value), decimals, decimalSeparator, out);
        return;
    }
    if (biased == 0 && fraction == 0) {
        assignZero(out, decimals, decimalSeparator);
        return;
    }
    ExtendedParts parts{(bits >> 31) != 0, 0, 0};
    if (biased != 0) {
        parts.significand = static_cast<std::uint64_t>(0x800000 | fraction) << 40;
        parts.exponent = static_cast<std::uint16_t>(biased - 127 + 16383);
    } else {
        // fraction * 2^-149, normalised.
        const int shift = 64 - static_cast<int>(std::bit_width(fraction));
        parts.significand = static_cast<std::uint64_t>(fraction) << shift;
        parts.exponent = static_cast<std::uint16_t>(16383 + 63 - 149 - shift);
    }
    formatFields(parts, decimals, decimalSeparator, out);
}

std::string formatResultText(const Extended& value, int decimals, char decimalSeparator) {
    std::string text;
    formatResultText(value, decimals, decimalSeparator, text);
    return text;
}

} // namespace vantrel
