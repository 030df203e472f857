// The two worked designs, bit for bit in the stored singles.

#include "tests/support/ExampleDesigns.h"
#include "tests/support/ObservedCalculation.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <ostream>
#include <string>

namespace vantrel::test {
namespace {

// One worked design with the bit patterns expected for it. The test compares the twelve patterns
// as one array, so they have to stand in the order of outcome.results, the order that resultIndex
// also counts in.
struct ExampleCase {
    std::string name;
    ConverterInputs inputs;
    // Kept as integers because comparing floats would treat +0 and -0 as equal and a NaN as
    // unequal to itself.
    std::array<std::uint32_t, 12> results;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExampleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ExampleCase& row, std::ostream* out) {
    *out << row.name;
}

class Examples : public ::testing::TestWithParam<ExampleCase> {};

// Needs a run with neither a fault nor a domain report before the patterns mean anything, hence
// the ASSERT on the fault.
TEST_P(Examples, StoredSinglesMatchBitForBit) {
    const ExampleCase& row = GetParam();
    const Outcome outcome = observeCalculation(row.inputs);
    ASSERT_EQ(outcome.fault, Fault::none) << describe(outcome);
    EXPECT_TRUE(outcome.domainReports.empty());
    EXPECT_EQ(outcome.results, row.results) << describe(outcome);
    // The base winding voltage is the entered base-emitter voltage passed through unchanged. This
    // ties the result to the entry itself, while the comparison above ties it only to the table.
    EXPECT_EQ(outcome.results[resultIndex(&ConverterResults::baseWindingVoltage)],
              std::bit_cast<std::uint32_t>(row.inputs.baseEmitterVoltage));
}

// Each pattern is followed by its value to at most nine significant digits, enough to identify a
// single. For example 0x41400000 has exponent field 130 and fraction 0.5, so it is 1.5 times 2^3,
// which is 12.
INSTANTIATE_TEST_SUITE_P(Worked, Examples,
                         ::testing::Values(ExampleCase{"Example1",
                                                       kExample1,
                                                       {
                                                           0x41400000, // 12
                                                           0x3FA6F4DF, // 1.30434787
                                                           0x3E02C0C5, // 0.127688482
                                                           0x437A9C24, // 250.609924
                                                           0x4020D97C, // 2.51327419
                                                           0x40C00000, // 6
                                                           0x41A3EE90, // 20.4914856
                                                           0x44AF0000, // 1400
                                                           0x3FCCCCCD, // 1.60000002
                                                           0x3F4CCCCD, // 0.800000012
                                                           0x43345D27, // 180.363876
                                                           0x412D8388, // 10.8446121
                                                       }},
                                           ExampleCase{"Example2",
                                                       kExample2,
                                                       {
                                                           0x41400000, // 12
                                                           0x3DBBFD92, // 0.0917922407
                                                           0x3D20358B, // 0.0391135626
                                                           0x4522C00E, // 2604.00342
                                                           0x4082B0B5, // 4.08407068
                                                           0x41580000, // 13.5
                                                           0x4249A431, // 50.4103432
                                                           0x44C271C7, // 1555.55554
                                                           0x406AAAAB, // 3.66666675
                                                           0x3F8CCCCD, // 1.10000002
                                                           0x4281051D, // 64.5099869
                                                           0x40BF91B1, // 5.98653460
                                                       }}),
                         [](const ::testing::TestParamInfo<ExampleCase>& info) {
                             // GoogleTest takes this as the suffix of the test name, so row names
                             // must be unique and made of letters, digits and underscores.
                             return info.param.name;
                         });

} // namespace
} // namespace vantrel::test
