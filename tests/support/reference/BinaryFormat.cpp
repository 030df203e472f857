/*
 * Rounds MPFR values to a narrower binary format and moves extended numbers in and out of MPFR
 * through their sign, exponent and significand fields. MPFR has no subnormals of its own, so the
 * roundings combine a temporary or caller-installed exponent range with mpfr_subnormalize.
 */
#include "tests/support/reference/BinaryFormat.h"

#include <bit>
#include <stdexcept>

namespace vantrel::reference {

ExponentRange::ExponentRange(BinaryFormat format)
    : savedEmin_(mpfr_get_emin()), savedEmax_(mpfr_get_emax()) {
    if (mpfr_set_emin(format.emin) != 0 || mpfr_set_emax(format.emax) != 0)
        throw std::logic_error("exponent range not supported by MPFR");
}

ExponentRange::~ExponentRange() {
    mpfr_set_emin(savedEmin_);
    mpfr_set_emax(savedEmax_);
}

bool roundToFormat(mpfr_ptr to, mpfr_srcptr x, BinaryFormat format) {
    if (mpfr_nan_p(x) || mpfr_zero_p(x) || mpfr_inf_p(x)) {
        mpfr_set(to, x, MPFR_RNDN);
        // MPFR does not promise to carry a NaN's sign through mpfr_set, so it is copied
        // explicitly.
        mpfr_setsign(to, to, mpfr_signbit(x), MPFR_RNDN);
        return !mpfr_inf_p(x);
    }
    const bool negative = mpfr_signbit(x) != 0;
    const mpfr_exp_t e = mpfr_get_exp(x);
    // Outside the format's range x cannot be handed to MPFR under that range,
    // so the two ends are decided here: at or above 2^emax it overflows,
    // below half the smallest subnormal it is zero, and between half the
    // smallest subnormal and the smallest subnormal it rounds to one of them
    // (the exact half is a tie, to the even zero).
    if (e > format.emax) {
        mpfr_set_inf(to, negative ? -1 : 1);
        return false;
    }
    // Here |x| < 2^e <= 2^(emin - 2), which is less than half the smallest subnormal.
    if (e < format.emin - 1) {
        mpfr_set_zero(to, negative ? -1 : 1);
        return true;
    }
    if (e == format.emin - 1) {
        // For single, emin is -148, so e is -149 and |x| lies from 2^-150 up to 2^-149. Exactly
        // 2^-150 is the tie and goes to zero; anything larger becomes 2^-149.
        const bool aboveHalf = negative ? mpfr_cmp_si_2exp(x, -1, format.emin - 2) < 0
                                        : mpfr_cmp_ui_2exp(x, 1, format.emin - 2) > 0;
        if (aboveHalf) {
            mpfr_set_ui_2exp(to, 1, format.emin - 1, MPFR_RNDN);
            mpfr_setsign(to, to, negative, MPFR_RNDN);
        } else {
            mpfr_set_zero(to, negative ? -1 : 1);
        }
        return true;
    }
    const ExponentRange range(format);
    // The ternary value tells mpfr_subnormalize which way this first rounding went, so that
    // cutting a subnormal to fewer bits does not round twice. A value rounded up to 2^emax becomes
    // infinite here.
    const int ternary = mpfr_set(to, x, MPFR_RNDN);
    mpfr_subnormalize(to, ternary, MPFR_RNDN);
    return !mpfr_inf_p(to);
}

void roundToExtended(mpfr_ptr value, int ternary) {
    ternary = mpfr_check_range(value, ternary, MPFR_RNDN);
    mpfr_subnormalize(value, ternary, MPFR_RNDN);
}

void setExtended(mpfr_ptr to, Extended value) {
    const ExtendedParts parts = partsOf(value);
    const int sign = parts.negative ? -1 : 1;
    if (parts.exponent == 0x7FFF) {
        // The shift drops the explicit integer bit; a zero fraction means infinity, any other a
        // NaN.
        if ((parts.significand << 1) == 0)
            mpfr_set_inf(to, sign);
        else
            mpfr_set_nan(to);
        return;
    }
    if (parts.significand == 0) {
        mpfr_set_zero(to, sign);
        return;
    }
    // significand * 2^(exponent - 16383 - 63); subnormals use exponent 1.
    const long scale = (parts.exponent == 0 ? 1L : long{parts.exponent}) - 16383 - 63;
    static_assert(sizeof(unsigned long) == 8, "the significand goes in as one unsigned long");
    // For 1.0 the exponent field is 16383 and the significand 2^63, so scale is -63 and the
    // product is 1.
    mpfr_set_ui_2exp(to, parts.significand, scale, MPFR_RNDN);
    mpfr_setsign(to, to, parts.negative, MPFR_RNDN);
}

Extended getExtended(mpfr_srcptr x) {
    const bool negative = mpfr_signbit(x) != 0;
    if (mpfr_nan_p(x))
        return extendedFromParts({negative, 0x7FFF, 0xC000000000000000});
    if (mpfr_inf_p(x))
        return extendedFromParts({negative, 0x7FFF, 0x8000000000000000});
    if (mpfr_zero_p(x))
        return extendedFromParts({negative, 0, 0});
    // |x| = m * 2^e with 0.5 <= m < 1, that is 1.f * 2^(e - 1).
    const long biased = mpfr_get_exp(x) - 1 + 16383;
    // A normal value is scaled into 2^63 up to 2^64, so its leading bit lands on the integer bit:
    // 1.0 has MPFR exponent 1 and shift 63. Subnormals share one fixed shift, which turns the
    // smallest, 2^-16445, into 1.
    const long shift = biased >= 1 ? 64 - mpfr_get_exp(x) : 16383 + 62;
    Number scaled(64);
    mpfr_mul_2si(scaled.get(), x, shift, MPFR_RNDN);
    mpfr_abs(scaled.get(), scaled.get(), MPFR_RNDN);
    const std::uint64_t significand = mpfr_get_ui(scaled.get(), MPFR_RNDN);
    return extendedFromParts(
        {negative, static_cast<std::uint16_t>(biased >= 1 ? biased : 0), significand});
}

std::string decimalDigits(mpfr_srcptr x, std::size_t count, int& exponent) {
    Number magnitude(mpfr_get_prec(x));
    mpfr_abs(magnitude.get(), x, MPFR_RNDN);
    mpfr_exp_t e = 0;
    char* text = mpfr_get_str(nullptr, &e, 10, count, magnitude.get(), MPFR_RNDN);
    std::string digits = text;
    mpfr_free_str(text);
    // For 123.45 and a count of 3, the digits are "123" and the exponent is 3.
    exponent = static_cast<int>(e);
    return digits;
}

std::uint32_t singleBits(mpfr_srcptr x) {
    return std::bit_cast<std::uint32_t>(mpfr_get_flt(x, MPFR_RNDN));
}

} // namespace vantrel::reference
