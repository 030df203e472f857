/*
 * Throws the errors behind the inline checks, telling zero over zero from other dividends.
 */
#include "arith/FloatEnvironment.h"

namespace vantrel {

void raiseDivisionFault(Extended dividend, int step) {
    if (dividend == 0)
        throw EInvalidOp(step);
    throw EZeroDivide(step);
}

void raiseOverflow(int step) {
    throw EOverflow(step);
}

} // namespace vantrel
