#pragma once

// The 80-bit pattern of an extended number, for tests where bits matter.

#include "arith/Extended.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace vantrel::test {

struct ExtendedBits {
    std::uint16_t signExponent; // sign in bit 15, biased exponent below
    std::uint64_t significand;  // explicit integer bit included
    bool operator==(const ExtendedBits&) const = default;
};

ExtendedBits extendedBits(const Extended& value);
Extended fromBits(ExtendedBits bits);

// "sign:exponent:significand" in hexadecimal, e.g. "0:3fff:c000000000000000"
// for 1.5; equal texts mean equal bits, and a mismatch reads plainly.
std::string toString(const ExtendedBits& bits);
std::ostream& operator<<(std::ostream& out, const ExtendedBits& bits);

} // namespace vantrel::test
