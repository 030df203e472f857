#pragma once

// Integer times a small power of ten, rounded once, without the x87 unit.

#include "arith/Extended.h"

#include <cstdint>

namespace vantrel {

// The largest |scale| for which 10^|scale| is exact in extended precision.
constexpr int kExactScaleLimit = 27;

// integer * 10^scale (scale >= 0) or integer / 10^-scale (scale < 0), rounded
// to nearest even at 64 bits: the bits an x87 multiplication or division by
// the exact power gives. Needs integer < 2^63 and |scale| <= kExactScaleLimit;
// the result is then always a normal number. Integer arithmetic only, so no
// exception flag is raised and the control word plays no part.
Extended scaleExactly(std::uint64_t integer, int scale);
// integer / 10^k (k from 0 to kExactScaleLimit) rounded to extended
// precision as scaleExactly(integer, -k) does, then to single precision, both
// to nearest even, and negated where `negative` (zero then gives -0): the bits
// that storing that number as a single gives, with no branch on the digits.
float singleOfQuotient(std::uint32_t integer, int k, bool negative);

} // namespace vantrel
