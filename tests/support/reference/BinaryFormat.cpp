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
    if (e < format.emin - 1) {
        mpfr_set_zero(to, negative ? -1 : 1);
        return true;
    }
    if (e == format.emin - 1) {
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
    const int ternary = mpfr_set(to, x, MPFR_RNDN);
    mpfr_subnormalize(to, ternary, MPFR_RNDN);
    return !mpfr_inf_p(to);
}

void roundToExtended(mpfr_ptr value, int ternary) {
    ternary = mpfr_check_range(value, ternary, MPFR_RNDN);
    mpfr_subnormalize(value, ternary, MPFR_RNDN);
}

std::uint32_t singleBits(mpfr_srcptr x) {
    return std::bit_cast<std::uint32_t>(mpfr_get_flt(x, MPFR_RNDN));
}

} // namespace vantrel::reference
