#pragma once

// The first 18 significant decimal digits of a number, rounded exactly.

#include "arith/Extended.h"

#include <cstdint>

namespace vantrel {

struct SignificantDigits {
    // The 18 digits as one integer, from 10^17 to 10^18 - 1.
    std::uint64_t digits;
    // X with 10^(X-1) <= rounded magnitude < 10^X.
    int exponent;
};

// The magnitude of `value` (finite, not zero) rounded to 18 significant
// digits, to nearest with ties to even, from its exact binary value whatever
// rounding mode is in force. A carry into a nineteenth digit gives
// 100000000000000000 and raises the exponent by one. Raises no x87 flag.
SignificantDigits significantDigits(Extended value);

} // namespace vantrel
