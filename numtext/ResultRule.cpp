#include "numtext/ResultRule.h"

#include "numtext/SignificantDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vantrel {
namespace {

constexpr int kPrecision = 7;

std::string zeroText(int decimals, char decimalSeparator) {
    std::string text = "0";
    if (decimals > 0) {
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(decimals), '0');
    }
    return text;
}

} // namespace

std::string formatResultText(Extended value, int decimals, char decimalSeparator) {
    if (isNaN(value))
        return "NAN";
    if (isInf(value))
        return signBit(value) ? "-INF" : "INF";
    if (value == 0.0L)
        return zeroText(decimals, decimalSeparator);

    const SignificantDigits rounded = significantDigits(value);
    std::int64_t exponent = rounded.exponent;
    const std::int64_t places = exponent + decimals;
    if (places < 0)
        return zeroText(decimals, decimalSeparator);
    const std::size_t kept = static_cast<std::size_t>(std::min<std::int64_t>(places, kPrecision));

    // The first eight of the 18 digits are all that the rounding below reads.
    std::array<char, kPrecision + 1> leading{};
    auto head = static_cast<std::uint32_t>(rounded.digits / 10000000000);
    for (std::size_t i = leading.size(); i-- > 0; head /= 10)
        leading[i] = static_cast<char>('0' + head % 10);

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
    if (count == 0)
        return zeroText(decimals, decimalSeparator);

    const bool negative = signBit(value);
    if (exponent > kPrecision) {
        // At most "-d.ddddddE4951".
        char text[24];
        char* out = text;
        if (negative)
            *out++ = '-';
        *out++ = digits[0];
        if (count > 1) {
            *out++ = decimalSeparator;
            out = std::copy_n(digits.data() + 1, count - 1, out);
        }
        *out++ = 'E';
        out = std::to_chars(out, text + sizeof text, exponent - 1).ptr;
        return std::string(text, out);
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
    const auto write = [&](char* out) {
        if (negative)
            *out++ = '-';
        if (exponent <= 0)
            *out++ = '0';
        for (std::int64_t k = 0; k < exponent; ++k)
            *out++ = place(k);
        if (fractionPlaces > 0) {
            *out++ = decimalSeparator;
            for (std::int64_t k = exponent; k < exponent + decimals; ++k)
                *out++ = place(k);
        }
    };
    char buffer[32];
    if (length <= sizeof buffer) {
        write(buffer);
        return std::string(buffer, length);
    }
    std::string text(length, '0');
    write(text.data());
    return text;
}

} // namespace vantrel
