#pragma once

// Runs the program's calculation and reports what it did as an Outcome: the
// fault by its exception class and the step it carries, and each domain
// report with the step it was given.

#include "calc/ConverterInputs.h"
#include "tests/support/Outcome.h"

namespace vantrel::test {

Outcome observeCalculation(const ConverterInputs& inputs);

} // namespace vantrel::test
