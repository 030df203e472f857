#pragma once

// The result rule: a number to the text of a result label.

#include "arith/Extended.h"

#include <string>

namespace vantrel {

// Fixed-point with 7 significant digits and `decimals` decimals (0 or 2 in
// this program): "NAN", "INF", "-INF"; zero of either sign as "0" with
// `decimals` zeros after the separator; magnitudes of 10^7 and more in the
// exponent form "1.234568E7". No thousands separators, never "-0".
std::string formatResultText(Extended value, int decimals, char decimalSeparator);

} // namespace vantrel
