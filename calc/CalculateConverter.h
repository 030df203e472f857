#pragma once

#include "calc/ConverterInputs.h"
#include "calc/ConverterResults.h"

namespace vantrel {

// The design calculation: fourteen steps, each in extended precision in the
// written order and stored in single precision before any later step reads it.
//
// Raises EInvalidOp (zero divided by zero), EZeroDivide or EOverflow at the
// step where the fault arises and then returns nothing. A negative square-root
// argument is reported through the DomainErrorReporter (see SquareRoot.h) and
// the calculation goes on with NaN. No state survives a call.
ConverterResults calculateConverter(const ConverterInputs& inputs);

} // namespace vantrel
