// The square root of the calculation: signed zeros, NaN, and the domain
// error for negative arguments.

#include "arith/SquareRoot.h"
#include "tests/support/ExtendedBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using test::ExtendedBits;
using test::extendedBits;

// Takes the root of each double in the table with vantrel::sqrt, passing a callback that counts
// the reports, and compares the extended result bit for bit. Arguments below zero, and a NaN with
// its sign set, must report once and give one fixed positive NaN. Negative zero is its own root
// and is not reported.
struct RootCase {
    std::string name;
    std::uint64_t argument; // double bits
    ExtendedBits root;
    bool reported;
};

void PrintTo(const RootCase& row, std::ostream* out) {
    *out << row.name;
}

// The domain NaN 7FF8002000000000 widened to extended.
constexpr ExtendedBits kDomainNaN{0x7FFF, 0xC001000000000000};

class SquareRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P(SquareRoot, RootAndReport) {
    const RootCase& row = GetParam();
    int reports = 0;
    const Extended root =
        vantrel::sqrt(std::bit_cast<double>(row.argument), [&reports] { ++reports; });
    EXPECT_EQ(extendedBits(root), row.root);
    if (row.reported) {
        EXPECT_EQ(reports, 1);
        // Narrowing the result to double must restore the NaN's original pattern, so the payload
        // survives both conversions.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(root)), 0x7FF8002000000000u);
    } else {
        EXPECT_EQ(reports, 0);
    }
}

// The root of four is field 0x4000, which stands for 2^1, with significand 1.0. The root of two
// ends in 484, bits that a result rounded to double would have as zero.
INSTANTIATE_TEST_SUITE_P(
    Table, SquareRoot,
    ::testing::Values(
        RootCase{"Four", 0x4010000000000000, {0x4000, 0x8000000000000000}, false},
        RootCase{"TwoRoundedInExtended", 0x4000000000000000, {0x3FFF, 0xB504F333F9DE6484}, false},
        RootCase{"PositiveZero", 0x0000000000000000, {0x0000, 0}, false},
        RootCase{"NegativeZero", 0x8000000000000000, {0x8000, 0}, false},
        RootCase{"PositiveNaNPassesSilently", 0x7FF8002000000000, kDomainNaN, false},
        RootCase{"NegativeFour", 0xC010000000000000, kDomainNaN, true},
        RootCase{"NegativeSmallestSubnormal", 0x8000000000000001, kDomainNaN, true},
        RootCase{"NegativeNaN", 0xFFF8000000000000, kDomainNaN, true}),
    [](const ::testing::TestParamInfo<RootCase>& info) { return info.param.name; });

} // namespace
} // namespace vantrel
