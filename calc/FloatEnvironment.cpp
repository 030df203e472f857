/*
 * Throws for the header's inline checks, the dividend choosing the division fault: 0/0 raises
 * EInvalidOp, 1/0 EZeroDivide.
 */
#include "calc/FloatEnvironment.h"

#include "calc/Exceptions.h"

namespace vantrel {

void raiseDivisionFault(long double dividend) {
    if (dividend == 0.0L)
        throw EInvalidOp();
    throw EZeroDivide();
}

void raiseOverflow() {
    throw EOverflow();
}

} // namespace vantrel
