// The checked single-precision store: where overflow begins, how tiny values
// become subnormals or zeros, and that NaN and signs survive.

#include "arith/FloatEnvironment.h"
#include "arith/MathErrors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace vantrel {
namespace {

// Passes each extended value to storeSingle and compares the bits of the stored float, or expects
// EOverflow where the row holds none. Comparing bits makes the sign of a zero and the payload of a
// NaN count. Three tables share the one test body.
struct StoreCase {
    std::string name;
    Extended value;
    std::optional<std::uint32_t> stored; // nullopt: EOverflow
};

void PrintTo(const StoreCase& row, std::ostream* out) {
    *out << row.name;
}

class StoreSingle : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreSingle, StoresOrOverflows) {
    const StoreCase& row = GetParam();
    if (!row.stored) {
        EXPECT_THROW(storeSingle(row.value), EOverflow);
        // Leaves before the empty optional would be read below.
        return;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(storeSingle(row.value)), *row.stored);
}

std::string rowName(const ::testing::TestParamInfo<StoreCase>& info) {
    return info.param.name;
}

// Halfway between the largest single, 2^128 - 2^104, and 2^128. The tie would round up to 2^128,
// which a single cannot hold, so the edge itself already overflows.
constexpr long double kOverflowEdge = 0x1p128L - 0x1p103L;

// Just below 2^128 extended numbers lie 2^64 apart, so the row under the edge is its nearest
// neighbour and must still store.
INSTANTIATE_TEST_SUITE_P(
    Overflow, StoreSingle,
    ::testing::Values(StoreCase{"LargestSingle", 0x1p128L - 0x1p104L, 0x7F7FFFFF},
                      StoreCase{"NegativeLargestSingle", -(0x1p128L - 0x1p104L), 0xFF7FFFFF},
                      StoreCase{"OneExtendedUlpBelowEdge", kOverflowEdge - 0x1p64L, 0x7F7FFFFF},
                      StoreCase{"Edge", kOverflowEdge, std::nullopt},
                      StoreCase{"NegativeEdge", -kOverflowEdge, std::nullopt},
                      StoreCase{"TwoToThe128", 0x1p128L, std::nullopt},
                      StoreCase{"OneE39", 1e39L, std::nullopt},
                      StoreCase{"ExtendedMaximum", LDBL_MAX, std::nullopt}),
    rowName);

// 2^-126 - 2^-150 lies halfway between 0x007FFFFF and 0x00800000 and goes to the even one, the
// smallest normal. 2^-150 ties down to zero, and 2^-213, the last bit of its significand, is
// enough to lift it to 1.
INSTANTIATE_TEST_SUITE_P(
    Underflow, StoreSingle,
    ::testing::Values(StoreCase{"SmallestNormal", 0x1p-126L, 0x00800000},
                      StoreCase{"TopSubnormalTiesUpToNormal", 0x1p-126L - 0x1p-150L, 0x00800000},
                      StoreCase{"LargestSubnormal", 0x1p-126L - 0x1p-149L, 0x007FFFFF},
                      StoreCase{"SmallestSubnormal", 0x1p-149L, 0x00000001},
                      StoreCase{"HalfSmallestSubnormalTiesToZero", 0x1p-150L, 0x00000000},
                      StoreCase{"JustAboveHalfSmallestSubnormal", 0x1p-150L + 0x1p-213L,
                                0x00000001},
                      StoreCase{"OneEMinus50", 1e-50L, 0x00000000},
                      StoreCase{"NegativeOneEMinus50KeepsSign", -1e-50L, 0x80000000},
                      StoreCase{"NegativeSmallestSubnormal", -0x1p-149L, 0x80000001}),
    rowName);

// Narrowing the NaN keeps the top 23 fraction bits: 8002000000000 shifted right by 29 is 400100,
// which gives 7FC00100.
INSTANTIATE_TEST_SUITE_P(
    Specials, StoreSingle,
    ::testing::Values(StoreCase{"PositiveZero", 0.0L, 0x00000000},
                      StoreCase{"NegativeZero", -0.0L, 0x80000000},
                      StoreCase{"SquareRootNaN", std::bit_cast<double>(0x7FF8002000000000),
                                0x7FC00100},
                      StoreCase{"OnePointSixRoundsToNearest", 1.6L, 0x3FCCCCCD}),
    rowName);

} // namespace
} // namespace vantrel
