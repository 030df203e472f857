#include "numtext/SignificantDigits.h"

#include "calc/X87Environment.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <string>

namespace vantrel {
namespace {

struct DigitsRow {
    const char* name;
    long double value;
    std::string digits;
    int exponent;
};

void PrintTo(const DigitsRow& row, std::ostream* out) {
    *out << row.name;
}

class Digits : public testing::TestWithParam<DigitsRow> {};

// Both the integer path and the library path; neither may leave a flag.
TEST_P(Digits, AreExactAndRaiseNoFlag) {
    const DigitsRow& row = GetParam();
    setX87StatusFlags(0);
    std::feclearexcept(FE_ALL_EXCEPT);
    const SignificantDigits got = significantDigits(row.value);
    EXPECT_EQ(x87StatusFlags(), 0);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(std::to_string(got.digits), row.digits);
    EXPECT_EQ(got.exponent, row.exponent);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Digits,
    testing::Values(DigitsRow{"one", 1.0L, "100000000000000000", 1},
                    DigitsRow{"minus_2_675f", -2.675f, "267499995231628418", 1},
                    DigitsRow{"largest_single", std::numeric_limits<float>::max(),
                              "340282346638528860", 39},
                    DigitsRow{"smallest_single", std::numeric_limits<float>::denorm_min(),
                              "140129846432481707", -44},
                    // 2^-60 = 8.6736173798840354720596...e-19.
                    DigitsRow{"two_to_minus_60", 0x1p-60L, "867361737988403547", -18},
                    DigitsRow{"largest_extended", std::numeric_limits<long double>::max(),
                              "118973149535723177", 4933},
                    DigitsRow{"third", 1.0L / 3.0L, "333333333333333333", 0},
                    // Rounds up into a nineteenth digit.
                    DigitsRow{"almost_ten", 9.9999999999999999999L, "100000000000000000", 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantrel
