/*
 * Writes an extended value as label text and gives the decimal digits behind it. resultRule
 * settles not-a-number, the infinities and zero itself, then takes 18 digits from
 * significantDigits and hands them to resultRuleOfDigits, which rounds them again to at most seven
 * and lays out the text. That last step works on integers and strings alone, so digits from
 * elsewhere can go through it too. exactDigits stands apart and serves singles only.
 */
#include "tests/support/reference/ResultRuleReference.h"

#include "tests/support/reference/BinaryFormat.h"

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace vantrel::reference {
namespace {

std::uint64_t powerOfTen(int k) {
    std::uint64_t power = 1;
    while (k-- > 0)
        power *= 10;
    return power;
}

std::string zero(int decimals, char separator) {
    return decimals > 0 ? "0" + std::string(1, separator) + std::string(decimals, '0') : "0";
}

} // namespace

Digits significantDigits(Extended value) {
    Number x(64);
    setExtended(x.get(), value);
    Digits digits;
    digits.digits = decimalDigits(x.get(), 18, digits.exponent);
    return digits;
}

std::string exactDigits(float value) {
    Number x(64);
    mpfr_set_flt(x.get(), value, MPFR_RNDN);
    int exponent = 0;
    // A single has at most 105 significant digits.
    std::string digits = decimalDigits(x.get(), 120, exponent);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

std::string resultRule(Extended value, int decimals, char separator) {
    if (isNaN(value))
        return "NAN";
    if (isInf(value))
        return signBit(value) ? "-INF" : "INF";
    if (value == 0)
        return zero(decimals, separator);

    return resultRuleOfDigits(signBit(value), significantDigits(value), decimals, separator);
}

std::string resultRuleOfDigits(bool negative, const Digits& rounded, int decimals, char separator) {
    int x = rounded.exponent;
    const int places = x + decimals;
    // The value is at most 10^x, so with places below zero it is at most a tenth of the last
    // decimal and rounds to zero. At places 0 the rounding still decides: 0.006 with 2 decimals
    // has x = -2, keeps no digit, rounds up to 1 and comes out as 0.01.
    if (places < 0)
        return zero(decimals, separator);
    const int kept = places < 7 ? places : 7;

    // Round the 18-digit integer to `kept` digits, half up.
    const std::uint64_t whole = std::stoull(rounded.digits);
    const std::uint64_t unit = powerOfTen(18 - kept);
    std::uint64_t head = whole / unit;
    if (whole % unit >= unit / 2)
        ++head;
    if (head == 0)
        return zero(decimals, separator);
    std::string digits = std::to_string(head);
    // A carry adds a digit and moves the point: 9.996 with 2 decimals gives head 1000 from kept =
    // 3, so x goes from 1 to 2 and the text is 10.00.
    if (static_cast<int>(digits.size()) > kept)
        ++x;
    while (digits.back() == '0')
        digits.pop_back();

    const std::string sign = negative ? "-" : "";
    // 12345678 has x = 8 and becomes 1.234568E7.
    if (x > 7) {
        std::string mantissa = digits.substr(0, 1);
        if (digits.size() > 1)
            mantissa += separator + digits.substr(1);
        return sign + mantissa + "E" + std::to_string(x - 1);
    }

    std::string integer;
    std::string fraction;
    const int length = static_cast<int>(digits.size());
    if (x <= 0) {
        integer = "0";
        fraction = std::string(static_cast<std::size_t>(-x), '0') + digits;
    } else if (x >= length) {
        integer = digits + std::string(static_cast<std::size_t>(x - length), '0');
    } else {
        integer = digits.substr(0, static_cast<std::size_t>(x));
        fraction = digits.substr(static_cast<std::size_t>(x));
    }
    if (fraction.size() > static_cast<std::size_t>(decimals))
        throw std::logic_error("reference kept more digits than the decimals");
    if (decimals == 0)
        return sign + integer;
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    return sign + integer + separator + fraction;
}

} // namespace vantrel::reference
