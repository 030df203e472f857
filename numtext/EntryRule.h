#pragma once

// The entry rule: the whole text of an entry field to an extended-precision
// number.

#include "arith/Extended.h"

#include <string_view>

namespace vantrel {

// Reads `text` (UTF-8; only ASCII characters can be part of a number):
// spaces (code 32 only), an optional sign, digits, optionally the separator
// and digits, optionally E/e with a sign and digits, spaces, nothing else.
// Digits accumulate as number * 10 + digit and are scaled by powers of ten,
// each step rounded to nearest in extended precision; "-0" gives -0.
// Raises EConvertError "'<text>' is not a valid floating point value" when the
// text does not have that form or a step goes beyond the extended range.
// Underflow is silent. Leaves no fault state behind.
Extended parseEntryText(std::string_view text, char decimalSeparator);

// The entry's number as stored in single precision: storeSingle of
// parseEntryText, bit for bit, raising what they raise (EConvertError, or
// EOverflow where the number rounds beyond the largest single). The usual
// short entries go without extended arithmetic.
float parseEntrySingle(std::string_view text, char decimalSeparator);

} // namespace vantrel
