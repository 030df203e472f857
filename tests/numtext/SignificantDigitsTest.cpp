#include "numtext/SignificantDigits.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <string>

namespace vantrel {
namespace {

struct DigitsRow {
    const char* name;
    Extended value;
    std::string digits;
    int exponent;
};

void PrintTo(const DigitsRow& row, std::ostream* out) {
    *out << row.name;
}

class Digits : public testing::TestWithParam<DigitsRow> {};

// Both the integer path and the library path; neither may leave a flag (on
// x86-64 the environment's flags are those of the x87 unit and of SSE).
TEST_P(Digits, AreExactAndRaiseNoFlag) {
    const DigitsRow& row = GetParam();
    std::feclearexcept(FE_ALL_EXCEPT);
    const SignificantDigits got = significantDigits(row.value);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(std::to_string(got.digits), row.digits);
    EXPECT_EQ(got.exponent, row.exponent);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Digits,
    testing::Values(
        DigitsRow{"one", 1.0L, "100000000000000000", 1},
        DigitsRow{"minus_2_675f", -2.675f, "267499995231628418", 1},
        DigitsRow{"largest_single", std::numeric_limits<float>::max(), "340282346638528860", 39},
        DigitsRow{"smallest_single", std::numeric_limits<float>::denorm_min(), "140129846432481707",
                  -44},
        // 2^-60 = 8.6736173798840354720596...e-19.
        DigitsRow{"two_to_minus_60", 0x1p-60L, "867361737988403547", -18},
        DigitsRow{"largest_extended", extendedMax(), "118973149535723177", 4933},
        // Far beyond 128 bits: the wide-integer path.
        DigitsRow{"smallest_extended", extendedFromParts({false, 0, 1}), "364519953188247460",
                  -4950},
        DigitsRow{"largest_subnormal", extendedFromParts({false, 0, ~std::uint64_t{0} >> 1}),
                  "336210314311209351", -4931},
        DigitsRow{"third", Extended(1) / 3, "333333333333333333", 0},
        // Rounds up into a nineteenth digit.
        DigitsRow{"almost_ten", 9.9999999999999999999L, "100000000000000000", 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantrel
