#pragma once

// The result rule: a number to the text of a result label.

#include "arith/Extended.h"

#include <cstddef>
#include <string>

namespace vantrel {

// Fixed-point with 7 significant digits and `decimals` decimals (0 or 2 in
// this program): "NAN", "INF", "-INF"; zero of either sign as "0" with
// `decimals` zeros after the separator; magnitudes of 10^7 and more in the
// exponent form "1.234568E7". No thousands separators, never "-0".
std::string formatResultText(const Extended& value, int decimals, char decimalSeparator);

// The same text into `out`, reusing its storage; for a single, the text of
// its exact widening.
void formatResultText(const Extended& value, int decimals, char decimalSeparator, std::string& out);
void formatResultText(float value, int decimals, char decimalSeparator, std::string& out);

// The room writeResultText needs, and the most decimals it takes.
inline constexpr std::size_t kResultTextCapacity = 32;
inline constexpr int kMaxWrittenDecimals = 16;

// The same text written at `out`, which has room for kResultTextCapacity
// characters (those past the text may be overwritten), for `decimals` from 0
// to kMaxWrittenDecimals. Returns the end of the text. No allocation.
char* writeResultText(const Extended& value, int decimals, char decimalSeparator, char* out);
char* writeResultText(float value, int decimals, char decimalSeparator, char* out);

} // namespace vantrel
