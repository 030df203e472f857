#include "numtext/ResultRule.h"

#include "numtext/SignificantDigits.h"

#include <algorithm>
#include <array>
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

std::string formatResultText(long double value, int decimals, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return std::signbit(value) ? "-INF" : "INF";
    if (value == 0.0L)
        return zeroText(decimals, decimalSeparator);

    const SignificantDigits rounded = significantDigits(value);
    std::int64_t exponent = rounded.exponent;
    const std::int64_t places = exponent + decimals;
    if (places < 0)
        return zeroText(decimals, decimalSeparator);
    const std::size_t kept = static_cast<std::size_t>(std::min<std::int64_t>(places, kPrecision));

    // Half up on the 18-digit string, so a tie there goes away from zero.
    std::array<char, kPrecision> digits{};
    std::copy_n(rounded.digits.begin(), kept, digits.begin());
    std::size_t count = kept;
    if (rounded.digits[kept] >= '5') {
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

    std::string text;
    if (std::signbit(value))
        text += '-';
    if (exponent > kPrecision) {
        text += digits[0];
        if (count > 1) {
            text += decimalSeparator;
            text.append(digits.data() + 1, count - 1);
        }
        text += 'E';
        text += std::to_string(exponent - 1);
        return text;
    }

    // Digits of the string, then zeros for every place past its end.
    std::size_t next = 0;
    const auto nextDigit = [&] { return next < count ? digits[next++] : '0'; };
    if (exponent <= 0)
        text += '0';
    else
        for (std::int64_t place = 0; place < exponent; ++place)
            text += nextDigit();
    if (decimals > 0) {
        text += decimalSeparator;
        const std::int64_t leadingZeros =
            exponent < 0 ? std::min<std::int64_t>(-exponent, decimals) : 0;
        text.append(static_cast<std::size_t>(leadingZeros), '0');
        for (std::int64_t place = leadingZeros; place < decimals; ++place)
            text += nextDigit();
    }
    return text;
}

} // namespace vantrel
