#pragma once

// The checked operations of the design calculation.
//
// All arithmetic is extended precision (64-bit significand, round to nearest
// even; see arith/Extended.h). Faults are found by explicit checks rather than
// traps: every division goes through checkedDivide and every single-precision
// store through storeSingle, so the order in which faults are raised is
// visible here. Each check is told the step it serves, and the error it
// raises carries that step.

#include "arith/Extended.h"
#include "arith/MathErrors.h"

namespace vantrel {

// Raise the faults; out of line so that the checks below stay small enough to
// inline (a calculation is some sixty operations, and calls that pass long
// doubles through memory cost more than the arithmetic).
[[noreturn]] void raiseDivisionFault(Extended dividend, int step);
[[noreturn]] void raiseOverflow(int step);

// dividend / divisor in extended precision. A zero divisor (either sign):
// a NaN dividend gives that NaN, a zero dividend raises EInvalidOp, any other
// dividend raises EZeroDivide. A NaN divisor gives NaN.
inline Extended checkedDivide(Extended dividend, Extended divisor, int step = kNoStep) {
    if (divisor == 0) [[unlikely]] {
        if (isNaN(dividend))
            return dividend;
        raiseDivisionFault(dividend, step);
    }
    return dividend / divisor;
}

// Rounds to single precision (nearest even) for storing. Raises EOverflow when
// the magnitude rounds beyond the largest finite single (2^128 - 2^103 or
// more). Underflow to a subnormal or zero is silent; a NaN stays a NaN.
inline float storeSingle(Extended value, int step = kNoStep) {
    const float stored = static_cast<float>(value);
    if (std::isinf(stored)) [[unlikely]]
        raiseOverflow(step);
    return stored;
}

} // namespace vantrel
