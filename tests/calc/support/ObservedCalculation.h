#pragma once

// Runs the program's calculation and reports what it did as an Outcome: the
// fault by its exception class, and the step of the fault and of each domain
// report from the number of single stores completed by then.

#include "calc/ConverterInputs.h"
#include "tests/calc/support/Outcome.h"

namespace vantrel::calctest {

Outcome observeCalculation(const ConverterInputs& inputs);

} // namespace vantrel::calctest
