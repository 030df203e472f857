/*
 * Turns typed text into an extended number, with a rounding at every step. The text is first split
 * into sign, digits and decimal exponent; the digits then enter an accumulator one by one, and the
 * result is scaled by at most three powers of ten from a table. All arithmetic relies on the
 * extended exponent range that entryRule installs before it touches the table or the accumulator.
 * Overflow at any step rejects the text, while underflow is accepted.
 */
#include "tests/support/reference/EntryRuleReference.h"

#include "tests/support/reference/BinaryFormat.h"

#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrel::reference {
namespace {

// The text split into its parts; the digits of both parts form one integer.
struct Parts {
    bool negative = false;
    std::string digits;
    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
};

constexpr std::string_view kDigits = "0123456789";

// Accepts spaces, a sign, digits with an optional separator, an optional exponent and trailing
// spaces; anything left over rejects the text. "-12.5e3" with '.' as separator gives negative,
// digits "125", one fraction digit and exponent 3. A lone separator passes with no digits and so
// yields zero, and an 'e' without digits means exponent 0.
std::optional<Parts> split(std::string_view text, char separator) {
    Parts parts;
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return std::nullopt;
    if (text[at] == '+' || text[at] == '-') {
        parts.negative = text[at] == '-';
        ++at;
    }
    // min() turns npos, meaning digits up to the end, into the text's length.
    std::size_t end = std::min(text.find_first_not_of(kDigits, at), text.size());
    parts.digits.assign(text.substr(at, end - at));
    bool anything = end > at;
    at = end;
    if (at < text.size() && text[at] == separator) {
        anything = true;
        ++at;
        end = std::min(text.find_first_not_of(kDigits, at), text.size());
        parts.digits.append(text.substr(at, end - at));
        parts.fractionDigits = static_cast<std::int64_t>(end - at);
        at = end;
    }
    if (!anything)
        return std::nullopt;
    if (at < text.size() && (text[at] | 0x20) == 'e') {
        ++at;
        std::int64_t sign = 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            sign = text[at] == '-' ? -1 : 1;
            ++at;
        }
        std::int64_t value = 0;
        // Reading stops once the value reaches 500, so the exponent is at most 4999. In "1e5000"
        // the last zero stays unread and the check for leftovers rejects the text.
        for (; at < text.size() && value < 500 && kDigits.find(text[at]) != std::string_view::npos;
             ++at)
            value = value * 10 + (text[at] - '0');
        parts.exponent = sign * value;
    }
    at = std::min(text.find_first_not_of(' ', at), text.size());
    if (at != text.size())
        return std::nullopt;
    return parts;
}

// 10^k rounded once to 64 bits, for every k a step can use.
class PowerTable {
public:
    PowerTable() {
        for (std::size_t k = 0; k < powers_.size(); ++k) {
            mpfr_init2(powers_[k], kExtended.precision);
            mpfr_ui_pow_ui(powers_[k], 10, static_cast<unsigned long>(k), MPFR_RNDN);
        }
    }
    ~PowerTable() {
        for (auto& power : powers_)
            mpfr_clear(power);
    }
    PowerTable(const PowerTable&) = delete;
    PowerTable& operator=(const PowerTable&) = delete;

    mpfr_srcptr power(std::int64_t k) const { return powers_[static_cast<std::size_t>(k)]; }

private:
    // The highest index needed is 512 * 9 = 4608: split() limits a positive n to 4999, and
    // entryRule() handles n <= -5120 without the table.
    std::array<mpfr_t, 4609> powers_;
};

class Accumulator {
public:
    Accumulator() {
        mpfr_init2(value_, kExtended.precision);
        mpfr_set_zero(value_, 1);
    }
    ~Accumulator() { mpfr_clear(value_); }
    Accumulator(const Accumulator&) = delete;
    Accumulator& operator=(const Accumulator&) = delete;

    // Each returns false when the step leaves the extended range.
    bool timesTenPlus(unsigned long digit) {
        // Product and sum are rounded separately, so digits beyond what 64 bits can hold may add
        // an error at each step.
        roundToExtended(value_, mpfr_mul_ui(value_, value_, 10, MPFR_RNDN));
        if (mpfr_inf_p(value_))
            return false;
        roundToExtended(value_, mpfr_add_ui(value_, value_, digit, MPFR_RNDN));
        return !mpfr_inf_p(value_);
    }
    bool multiply(mpfr_srcptr factor) {
        roundToExtended(value_, mpfr_mul(value_, value_, factor, MPFR_RNDN));
        return !mpfr_inf_p(value_);
    }
    // The factors are powers of ten above 1, so a quotient can shrink to a subnormal or zero but
    // cannot overflow.
    void divide(mpfr_srcptr factor) {
        roundToExtended(value_, mpfr_div(value_, value_, factor, MPFR_RNDN));
    }
    void setZero() { mpfr_set_zero(value_, 1); }
    Extended get(bool negative) {
        Number result(kExtended.precision);
        mpfr_set(result.get(), value_, MPFR_RNDN);
        if (negative)
            mpfr_neg(result.get(), result.get(), MPFR_RNDN);
        return getExtended(result.get());
    }

private:
    mpfr_t value_;
};

} // namespace

std::optional<Extended> entryRule(std::string_view text, char decimalSeparator) {
    const std::optional<Parts> parts = split(text, decimalSeparator);
    if (!parts)
        return std::nullopt;

    const ExponentRange range(kExtended);
    static const PowerTable table;
    Accumulator number;
    for (const char digit : parts->digits)
        if (!number.timesTenPlus(static_cast<unsigned long>(digit - '0')))
            return std::nullopt;

    const std::int64_t n = parts->exponent - parts->fractionDigits;
    // The result is zero here whatever the digits are; a minus sign still makes it negative zero.
    if (n <= -5120) {
        number.setZero();
    } else {
        const std::int64_t m = n < 0 ? -n : n;
        // Splits m into three parts that add up to it, applied smallest first: 1000 gives 8, 480
        // and 512. Each factor brings its own rounding, so the order and the split affect the last
        // bits.
        for (const std::int64_t k : {m % 32, 32 * ((m / 32) % 16), 512 * (m / 512)}) {
            if (k == 0)
                continue;
            if (n > 0) {
                if (!number.multiply(table.power(k)))
                    return std::nullopt;
            } else {
                number.divide(table.power(k));
            }
        }
    }
    return number.get(parts->negative);
}

} // namespace vantrel::reference
