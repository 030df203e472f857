// The checked division: which zero divisors fault, and how, and that NaN
// passes through untouched.

#include "arith/FloatEnvironment.h"
#include "arith/MathErrors.h"
#include "tests/support/ExtendedBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <ostream>
#include <string>

namespace vantrel {
namespace {

using test::ExtendedBits;
using test::extendedBits;

// Divides each pair of the table with checkedDivide and expects either the exact bits of the
// quotient or one of two exceptions. A zero divisor raises EZeroDivide for a nonzero number and
// EInvalidOp for another zero, whatever the signs. A NaN on either side comes back as the
// quotient, even over zero.
enum class Expect { quotient, invalidOp, zeroDivide };

struct DivideCase {
    std::string name;
    Extended dividend;
    Extended divisor;
    Expect expect;
    // Held as bits, since by value a NaN would not equal itself and the two zeros would not
    // differ.
    ExtendedBits quotient; // when expect is quotient
};

void PrintTo(const DivideCase& row, std::ostream* out) {
    *out << row.name;
}

// Widening moves the 52 fraction bits up by 11 and sets the integer bit: 8002000000000 becomes
// 4001000000000000, and with the top bit C001000000000000.
const Extended kRootNaN = std::bit_cast<double>(0x7FF8002000000000);
const ExtendedBits kRootNaNBits{0x7FFF, 0xC001000000000000};

class CheckedDivide : public ::testing::TestWithParam<DivideCase> {};

TEST_P(CheckedDivide, QuotientOrFault) {
    const DivideCase& row = GetParam();
    switch (row.expect) {
    case Expect::invalidOp:
        EXPECT_THROW(checkedDivide(row.dividend, row.divisor), EInvalidOp);
        break;
    case Expect::zeroDivide:
        EXPECT_THROW(checkedDivide(row.dividend, row.divisor), EZeroDivide);
        break;
    case Expect::quotient:
        EXPECT_EQ(extendedBits(checkedDivide(row.dividend, row.divisor)), row.quotient);
        break;
    }
}

// One third is AAAA... repeated without end, and the part cut off is above one half, so the last
// digit becomes B. The divisor 2^-149 is subnormal only as a single. In extended it is an ordinary
// number, and the quotient 2^149 has the exponent field 0x3FFF + 149.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckedDivide,
    ::testing::Values(
        DivideCase{
            "OneByThreeRoundsUp", 1.0L, 3.0L, Expect::quotient, {0x3FFD, 0xAAAAAAAAAAAAAAAB}},
        DivideCase{"ZeroByNonZero", 0.0L, -5.0L, Expect::quotient, {0x8000, 0}},
        DivideCase{"BySubnormalSingleIsNoFault",
                   1.0L,
                   0x1p-149L,
                   Expect::quotient,
                   {0x3FFF + 149, 0x8000000000000000}},
        DivideCase{"NonZeroByZero", 2.0L, 0.0L, Expect::zeroDivide, {}},
        DivideCase{"NonZeroByNegativeZero", -2.0L, -0.0L, Expect::zeroDivide, {}},
        DivideCase{"SubnormalByZero", 0x1p-149L, 0.0L, Expect::zeroDivide, {}},
        DivideCase{"ZeroByZero", 0.0L, 0.0L, Expect::invalidOp, {}},
        DivideCase{"NegativeZeroByZero", -0.0L, 0.0L, Expect::invalidOp, {}},
        DivideCase{"NaNByZero", kRootNaN, 0.0L, Expect::quotient, kRootNaNBits},
        DivideCase{"NaNByNegativeZero", kRootNaN, -0.0L, Expect::quotient, kRootNaNBits},
        DivideCase{"NaNByNumber", kRootNaN, -3.0L, Expect::quotient, kRootNaNBits},
        DivideCase{"NumberByNaN", 3.0L, kRootNaN, Expect::quotient, kRootNaNBits},
        DivideCase{"ZeroByNaN", 0.0L, kRootNaN, Expect::quotient, kRootNaNBits}),
    [](const ::testing::TestParamInfo<DivideCase>& info) { return info.param.name; });

} // namespace
} // namespace vantrel
