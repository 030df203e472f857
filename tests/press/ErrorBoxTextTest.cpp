// The full-stop rule of the error box.

#include "press/ErrorBoxText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TextRow {
    // Becomes the end of the test's name, so it must be unique in the table and free of spaces and
    // punctuation.
    const char* name;
    std::string message;
    std::string shown;
};

void PrintTo(const TextRow& row, std::ostream* os) {
    *os << row.name;
}

class ErrorBoxText : public ::testing::TestWithParam<TextRow> {};

// The last byte decides, compared by its value with '.', 0x2E. In MultiByteLast it is 0x9F, which
// counts as above only when read as unsigned; a comparison of signed chars would leave out the
// stop.
TEST_P(ErrorBoxText, AddsAFullStopOnlyAfterBytesAbovePoint) {
    EXPECT_EQ(vantrel::errorBoxText(GetParam().message), GetParam().shown);
}

// Written over an earlier, longer text: nothing of it stays.
TEST_P(ErrorBoxText, AssignedOverAnEarlierText) {
    // Starts longer than the expected texts, so a leftover tail would show up in the comparison.
    std::string text = "an earlier box text, longer than any message of the table.";
    vantrel::assignErrorBoxText(text, GetParam().message);
    EXPECT_EQ(text, GetParam().shown);
}

// Slash, 0x2F, and dash, 0x2D, are the direct neighbours of the full stop and pin down the limit
// from both sides. The empty message has no last byte and stays empty.
INSTANTIATE_TEST_SUITE_P(
    FullStop, ErrorBoxText,
    ::testing::Values(TextRow{"Letter", "Floating point division by zero",
                              "Floating point division by zero."},
                      TextRow{"ConvertError", "'abc' is not a valid floating point value",
                              "'abc' is not a valid floating point value."},
                      TextRow{"Digit", "code 7", "code 7."}, TextRow{"Slash", "a/", "a/."},
                      TextRow{"Colon", "a:", "a:."}, TextRow{"Tilde", "a~", "a~."},
                      TextRow{"FullStop", "Done.", "Done."}, TextRow{"Bang", "Stop!", "Stop!"},
                      TextRow{"Paren", "(x)", "(x)"}, TextRow{"Comma", "a,", "a,"},
                      TextRow{"Dash", "a-", "a-"}, TextRow{"Space", "a ", "a "},
                      TextRow{"Apostrophe", "''", "''"}, TextRow{"Tab", "a\t", "a\t"},
                      TextRow{"Empty", "", ""},
                      TextRow{"MultiByteLast", "gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F."},
                      TextRow{"LoneByteAbovePoint", "/", "/."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
