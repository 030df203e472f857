/*
 * Checks the text of a number first against tables of expected strings, then against itself. The
 * tables feed value-parameterised tests: two hold singles, one for the rounding and one for the
 * separator, and a third holds extended values. Special values and large counts of decimals have
 * tests of their own. The last test needs no expected strings: it formats each single directly and
 * again after widening and compares the two texts, so it can run over random bit patterns that no
 * table could list.
 */
#include "numtext/ResultRule.h"

#include "tests/support/ExtendedBits.h"
#include "tests/support/SplitMix64.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// One value with its text at both counts of decimals. The name also becomes part of the test's
// name, where gtest takes only letters, digits and underscores, hence minus0_004 for -0.004.
struct ShownRow {
    const char* name;
    float value;
    std::string twoDecimals;
    std::string noDecimals;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the row type;
// without it a failing row would be printed as raw bytes.
void PrintTo(const ShownRow& row, std::ostream* out) {
    *out << row.name;
}

class Shown : public testing::TestWithParam<ShownRow> {};

// From 10000000 up the count of decimals no longer matters, so both columns hold the same text,
// such as 1.234568E7 for 12345678.
TEST_P(Shown, WithTwoAndNoDecimals) {
    const ShownRow& row = GetParam();
    EXPECT_EQ(formatResultText(row.value, 2, '.'), row.twoDecimals);
    EXPECT_EQ(formatResultText(row.value, 0, '.'), row.noDecimals);
}

// Rounding happens once, from the exact value: 2.675f is 2.67499995..., so it shows 2.67, where
// rounding to seven digits first would give 2.675 and then 2.68. True halves go away from zero, as
// 0.125 to 0.13 and -2.5 to -3. The sign is dropped when nothing but zeros is left: -0.004 shows
// 0.00, while -0.006 shows -0.01.
INSTANTIATE_TEST_SUITE_P(
    Examples, Shown,
    testing::Values(
        ShownRow{"0", 0.0f, "0.00", "0"}, ShownRow{"0_125", 0.125f, "0.13", "0"},
        ShownRow{"2_675", 2.675f, "2.67", "3"}, ShownRow{"1_005", 1.005f, "1.00", "1"},
        ShownRow{"0_05", 0.05f, "0.05", "0"}, ShownRow{"0_005", 0.005f, "0.00", "0"},
        ShownRow{"minus0_004", -0.004f, "0.00", "0"}, ShownRow{"minus0_006", -0.006f, "-0.01", "0"},
        ShownRow{"0_5", 0.5f, "0.50", "1"}, ShownRow{"2_5", 2.5f, "2.50", "3"},
        ShownRow{"minus2_5", -2.5f, "-2.50", "-3"}, ShownRow{"minus0_6", -0.6f, "-0.60", "-1"},
        ShownRow{"99_995", 99.995f, "100.00", "100"}, ShownRow{"1500", 1500.0f, "1500.00", "1500"},
        ShownRow{"99999_99", 99999.99f, "99999.99", "100000"},
        ShownRow{"123456_78", 123456.78f, "123456.80", "123457"},
        ShownRow{"1234567_4", 1234567.4f, "1234567.00", "1234567"},
        ShownRow{"1234567_5", 1234567.5f, "1234568.00", "1234568"},
        ShownRow{"9999999", 9999999.0f, "9999999.00", "9999999"},
        ShownRow{"10000000", 10000000.0f, "1E7", "1E7"},
        ShownRow{"12000000", 12000000.0f, "1.2E7", "1.2E7"},
        ShownRow{"12345678", 12345678.0f, "1.234568E7", "1.234568E7"},
        ShownRow{"12999999", 12999999.0f, "1.3E7", "1.3E7"},
        ShownRow{"minus12345678", -12345678.0f, "-1.234568E7", "-1.234568E7"},
        ShownRow{"1E20", 1e20f, "1E20", "1E20"},
        ShownRow{"largest_single", 3.4028235e38f, "3.402823E38", "3.402823E38"},
        // Own cases: signs, rounding into the exponent form, tiny values.
        ShownRow{"minus0", -0.0f, "0.00", "0"}, ShownRow{"9999999_5", 9999999.5f, "1E7", "1E7"},
        ShownRow{"minus0_5", -0.5f, "-0.50", "-1"}, ShownRow{"minus0_4", -0.4f, "-0.40", "0"},
        ShownRow{"0_0049", 0.0049f, "0.00", "0"}, ShownRow{"0_00999", 0.00999f, "0.01", "0"},
        ShownRow{"smallest_subnormal", 1e-45f, "0.00", "0"},
        ShownRow{"1_0000001", 1.0000001f, "1.00", "1"}, ShownRow{"0_1", 0.1f, "0.10", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// These texts ignore both the count of decimals and the separator.
TEST(Special, NotANumberAndInfinities) {
    const Extended inf = std::numeric_limits<double>::infinity();
    const Extended nan = std::numeric_limits<double>::quiet_NaN();
    for (const int decimals : {0, 2}) {
        EXPECT_EQ(formatResultText(nan, decimals, '.'), "NAN");
        // Negating sets the sign bit of the NaN, which must not reach the text; an infinity does
        // keep its sign.
        EXPECT_EQ(formatResultText(-nan, decimals, '.'), "NAN");
        EXPECT_EQ(formatResultText(inf, decimals, '.'), "INF");
        EXPECT_EQ(formatResultText(-inf, decimals, ','), "-INF");
    }
}

// Here each row carries its own count of decimals, because the separator appears only when a
// fraction is written.
struct SeparatorRow {
    const char* name;
    float value;
    int decimals;
    std::string text;
};

void PrintTo(const SeparatorRow& row, std::ostream* out) {
    *out << row.name;
}

class ResultSeparator : public testing::TestWithParam<SeparatorRow> {};

// In the exponent form the comma stands in the leading number, 1,234568E7. With no decimals there
// is none at all: 1.5 gives 2.
TEST_P(ResultSeparator, CommaIsWrittenInBothForms) {
    EXPECT_EQ(formatResultText(GetParam().value, GetParam().decimals, ','), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Comma, ResultSeparator,
                         testing::Values(SeparatorRow{"1_5", 1.5f, 2, "1,50"},
                                         SeparatorRow{"12345678", 12345678.0f, 2, "1,234568E7"},
                                         SeparatorRow{"0", 0.0f, 2, "0,00"},
                                         SeparatorRow{"1_5_no_decimals", 1.5f, 0, "2"},
                                         SeparatorRow{"minus0_006", -0.006f, 2, "-0,01"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Other counts of decimals follow the same rule; long texts as well.
TEST(Decimals, ManyPlacesShowZerosBeyondTheSeventhDigit) {
    // Three digits of the value and 37 zeros make up the 40 places.
    EXPECT_EQ(formatResultText(0.125f, 40, '.'), "0.125" + std::string(37, '0'));
    // The nearest single to 1e-30 is slightly off it, but only beyond the seventh digit, so a lone
    // 1 is left at place 30: 29 zeros, the 1, then 10 zeros.
    EXPECT_EQ(formatResultText(-1e-30f, 40, ','),
              "-0," + std::string(29, '0') + "1" + std::string(10, '0'));
    // The single is 123456.78125; seven digits leave 123456.8, and zeros fill the other 29 places.
    EXPECT_EQ(formatResultText(123456.78f, 30, '.'), "123456.8" + std::string(29, '0'));
    // The first dropped digit is the 1 at place 30, which rounds down, so nothing but zeros is
    // left.
    EXPECT_EQ(formatResultText(1e-30f, 29, '.'), "0." + std::string(29, '0'));
    // No digit kept, but the first dropped one rounds up to 10^-29.
    EXPECT_EQ(formatResultText(6e-30f, 29, '.'), "0." + std::string(28, '0') + "1");
    EXPECT_EQ(formatResultText(0.6f, 1, '.'), "0.6");
}

// Values that are no widened single go through the general exact path.
struct ExtendedRow {
    // Only the two-decimal text is held.
    const char* name;
    Extended value;
    std::string twoDecimals;
};

void PrintTo(const ExtendedRow& row, std::ostream* out) {
    *out << row.name;
}

class ExtendedValues : public testing::TestWithParam<ExtendedRow> {};

TEST_P(ExtendedValues, WithTwoDecimals) {
    EXPECT_EQ(formatResultText(GetParam().value, 2, '.'), GetParam().twoDecimals);
}

// Both ends of the range are here: the largest value needs a four-digit exponent, and the smallest
// subnormal is not zero yet shows as 0.00.
INSTANTIATE_TEST_SUITE_P(
    General, ExtendedValues,
    testing::Values(ExtendedRow{"largest", extendedMax(), "1.189731E4932"},
                    ExtendedRow{"smallest_subnormal", extendedDenormMin(), "0.00"},
                    ExtendedRow{"third", Extended(1) / 3, "0.33"},
                    // 0.005 + 1 ulp of extended precision: the tie that the
                    // 18-digit string hides rounds up.
                    ExtendedRow{"just_above_0_005", Extended(0.005L) + Extended(0x1p-71L), "0.01"},
                    // 18 nines and then more: carries into a nineteenth digit.
                    ExtendedRow{"carry_to_1E7", 9999999.999999999999L, "1E7"},
                    ExtendedRow{"minus_1E100", -1e100L, "-1E100"}),
    [](const auto& info) { return std::string(info.param.name); });

// A single goes to text by its own bits, not through extended arithmetic:
// every kind of single, each end of each range and random bit patterns must
// give the text of its widening, into a string that held another text.
TEST(ResultRuleOfSingle, GivesTheTextOfItsWidening) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kMinNormal = std::numeric_limits<float>::min();
    constexpr float kDenormMin = std::numeric_limits<float>::denorm_min();
    // Values on either side of a border stand together: 9999999 is written in full and 10000000
    // with an exponent, and kMinNormal - kDenormMin is the largest subnormal. 0x00400000 is a
    // subnormal with a single bit set, and 0x7F800001 a NaN with only the lowest fraction bit set.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1.0f,
                                 0.005f,
                                 -0.005f,
                                 9999999.0f,
                                 10000000.0f,
                                 9999999.5f,
                                 0.9999999f,
                                 1e-27f,
                                 1e-28f,
                                 kMax,
                                 -kMax,
                                 kMinNormal,
                                 -kMinNormal,
                                 kDenormMin,
                                 -kDenormMin,
                                 kMinNormal - kDenormMin,
                                 std::bit_cast<float>(0x00400000u),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 -std::numeric_limits<float>::quiet_NaN(),
                                 std::bit_cast<float>(0x7F800001u)};
    // The seed is fixed, so every run draws the same 131072 patterns and a failure can be
    // repeated.
    test::SplitMix64 random(0x5eed5);
    for (int i = 0; i < (1 << 17); ++i)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random.next())));
    // Declared outside the loops, so each call writes over the text of the call before. A value's
    // 40-decimal text is followed by the next value's text without decimals, where a tail left
    // behind would show.
    std::string text = "an earlier text, longer than the strings keep in place";
    int mismatches = 0;
    for (const float value : values) {
        for (const int decimals : {0, 2, 40}) {
            for (const char separator : {'.', ','}) {
                formatResultText(value, decimals, separator, text);
                // Texts are compared, not numbers, so NaN patterns need no special case.
                const std::string widened =
                    formatResultText(static_cast<Extended>(value), decimals, separator);
                // The order of the two conditions matters: the counter moves only when the texts
                // differ, and it goes on counting after the tenth message.
                if (text != widened && ++mismatches <= 10)
                    ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value)
                                  << std::dec << ", " << decimals << " decimals: " << text
                                  << " instead of " << widened;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace vantrel
