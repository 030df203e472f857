// The decimal separator: one ASCII character from the locale, else ".".

#include "ui/DecimalSeparator.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct SeparatorRow {
    const char* name;
    QString decimalPoint;
    char separator;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
    // instead of the struct's bytes.
    friend void PrintTo(const SeparatorRow& row, std::ostream* out) { *out << row.name; }
};

class Separator : public ::testing::TestWithParam<SeparatorRow> {};

TEST_P(Separator, IsOneAsciiCharacterOrPoint) {
    EXPECT_EQ(vantrel::separatorOf(GetParam().decimalPoint), GetParam().separator);
}

// U+066B and U+00B7 are single characters outside ASCII, so they give "."; ",," gives "." as well,
// although each of its characters would be accepted alone.
INSTANTIATE_TEST_SUITE_P(
    FromLocale, Separator,
    ::testing::Values(SeparatorRow{"Point", ".", '.'}, SeparatorRow{"Comma", ",", ','},
                      SeparatorRow{"ArabicDecimalSeparator", QString(QChar(0x066B)), '.'},
                      SeparatorRow{"MomayyezLookalikeLatin1", QString(QChar(0x00B7)), '.'},
                      SeparatorRow{"Empty", "", '.'}, SeparatorRow{"TwoCharacters", ",,", '.'}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
