#include "tests/numtext/reference/ExtendedRange.h"

namespace vantrel::reference {

// MPFR writes a number as 0.1xxx * 2^e: the largest finite extended number is
// just below 2^16384, and the smallest subnormal, 2^-16445, is 0.1 * 2^-16444.
ExtendedRange::ExtendedRange() : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax()) {
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
}

ExtendedRange::~ExtendedRange() {
    mpfr_set_emin(savedMin_);
    mpfr_set_emax(savedMax_);
}

void roundToExtended(mpfr_t value, int ternary) {
    ternary = mpfr_check_range(value, ternary, MPFR_RNDN);
    mpfr_subnormalize(value, ternary, MPFR_RNDN);
}

} // namespace vantrel::reference
