#pragma once

// The two worked designs, as the tests name them.

#include "calc/WorkedDesigns.h"

namespace vantrel::test {

inline constexpr ConverterInputs kExample1 = kWorkedDesign1;
inline constexpr ConverterInputs kExample2 = kWorkedDesign2;

} // namespace vantrel::test
