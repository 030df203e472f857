#pragma once

// Runs the program's calculation and reports what it did as an Outcome: the
// stores through the store probe, the domain reports through the square
// root's reporter, the fault by its exception class.

#include "calc/ConverterInputs.h"
#include "tests/calc/support/Outcome.h"

namespace vantrel::calctest {

Outcome observeCalculation(const ConverterInputs& inputs);

} // namespace vantrel::calctest
