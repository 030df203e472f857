#pragma once

// The result rule modelled on MPFR and integer arithmetic.

#include "arith/Extended.h"

#include <string>

namespace vantrel::reference {

// 18 significant digits of the magnitude of `value` (finite, not zero),
// rounded to nearest with ties to even, and X with 10^(X-1) <= that <= 10^X.
struct Digits {
    std::string digits;
    int exponent;
};
Digits significantDigits(Extended value);

// All significant digits of the magnitude of a widened single, exactly,
// without trailing zeros.
std::string exactDigits(float value);

// The label text of `value` with `decimals` decimals (0 or more).
std::string resultRule(Extended value, int decimals, char decimalSeparator);

// The label text of the finite number, not zero, with these 18 digits and
// this sign: the rule's steps after the digits, on strings.
std::string resultRuleOfDigits(bool negative, const Digits& rounded, int decimals,
                               char decimalSeparator);

} // namespace vantrel::reference
