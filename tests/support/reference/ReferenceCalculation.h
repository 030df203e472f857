#pragma once

// An independent model of the design calculation on GNU MPFR, for the
// differential test. Each operation of each step is rounded to the x87
// extended format (64-bit significand, its exponent range, gradual
// underflow); square-root arguments are rounded to double and each step's
// value to single, both with gradual underflow. Faults are decided from the
// operands as the fault table states them, not by any floating-point unit.
// Test code only.

#include "calc/ConverterInputs.h"
#include "tests/support/Outcome.h"

namespace vantrel::reference {

test::Outcome referenceCalculation(const ConverterInputs& inputs);

} // namespace vantrel::reference
