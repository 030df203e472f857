#pragma once

// MPFR set up to behave as the x87 extended format.

#include <mpfr.h>

namespace vantrel::reference {

// 64-bit significands.
constexpr mpfr_prec_t kExtendedPrecision = 64;

// Puts MPFR's exponent range at that of the extended format (largest finite
// just below 2^16384, smallest subnormal 2^-16445) while it lives.
class ExtendedRange {
public:
    ExtendedRange();
    ~ExtendedRange();
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t savedMin_;
    mpfr_exp_t savedMax_;
};

// Rounds the exact result of an operation, whose ternary value is given, to
// the extended format as the x87 unit does with underflow masked: subnormal
// results keep only the bits the format has. Use inside an ExtendedRange.
void roundToExtended(mpfr_t value, int ternary);

} // namespace vantrel::reference
