// The texts of --values=full: shortest, read back to the same single, and the
// words every table tool takes for not-a-number and the infinities.

#include "sweep/ResultText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantrel::sweep {
namespace {

// The single is held as its bit pattern, so that a case can fix the sign and payload of a NaN,
// which a decimal literal cannot express.
struct TextCase {
    const char* name;
    std::uint32_t bits;
    char separator;
    std::string text;
};

std::vector<TextCase> textCases() {
    return {
        {"Twelve", 0x41400000, '.', "12"},
        {"InductanceOfTheFirstDesign", std::bit_cast<std::uint32_t>(250.61093f), '.', "250.61093"},
        {"DecimalComma", std::bit_cast<std::uint32_t>(0.13f), ',', "0,13"},
        {"LargestSingle", 0x7F7FFFFF, '.', "3.4028235e+38"},
        {"SmallestSubnormal", 0x00000001, '.', "1e-45"},
        {"NegativeZero", 0x80000000, '.', "-0"},
        {"QuietNaN", 0x7FC00000, '.', "nan"},
        {"NaNWithItsSignSet", 0xFFC00000, '.', "nan"},
        {"SignallingNaNPayload", 0x7F800001, ',', "nan"},
        {"Infinity", 0x7F800000, '.', "inf"},
        {"MinusInfinity", 0xFF800000, ',', "-inf"},
    };
}

class FullText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FullText, IsTheShortestTextOfTheSingle) {
    const TextCase& c = GetParam();
    std::string out = "x";
    // bit_cast reinterprets the pattern: 0x41400000 becomes 12, where a numeric conversion would
    // give 1094713344.
    appendFullText(std::bit_cast<float>(c.bits), c.separator, out);
    EXPECT_EQ(out, "x" + c.text) << "appended, not overwritten";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ResultText, FullText, ::testing::ValuesIn(textCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every finite single of a sweep of bit patterns reads back to itself.
TEST(ResultText, EveryTextReadsBackToItsSingle) {
    // The step puts the same 16 bits in both halves, as in 0x41404140, and ends exactly on
    // 0xFFFFFFFF after 65,536 patterns. The counter has 64 bits because a 32-bit one would wrap
    // before reaching the bound.
    for (std::uint64_t bits = 0; bits < 0x1'0000'0000; bits += 0x10001) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // The text "nan" keeps neither sign nor payload, so a NaN cannot come back bit for bit.
        if (std::isnan(value))
            continue;
        std::string text;
        appendFullText(value, '.', text);
        const float back = std::strtof(text.c_str(), nullptr);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), bits) << text;
    }
}

} // namespace
} // namespace vantrel::sweep
