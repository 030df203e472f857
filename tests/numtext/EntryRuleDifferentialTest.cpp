/*
 * Compares the entry-text parser with a reference implementation, text by text, on the bits of the
 * extended number or on the fact of rejection. One test draws random texts from a seeded
 * generator, once for each separator; the other walks through the decimal scales in order. Both
 * turn results into strings first, so that numbers and rejections compare alike. Both go on after
 * a mismatch, counting them all but printing no more than 20.
 */
#include "numtext/EntryRule.h"

#include "errors/Exceptions.h"
#include "tests/numtext/EntryTextGenerator.h"
#include "tests/support/ExtendedBits.h"
#include "tests/support/Seeds.h"
#include "tests/support/reference/EntryRuleReference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace vantrel {
namespace {

// Working on the bits keeps apart values that compare equal, such as 0 and -0.
std::string outcome(const std::optional<Extended>& number) {
    return number ? test::toString(test::extendedBits(*number)) : "rejected";
}

// Only EConvertError means a rejection; another exception passes through and fails the test.
std::optional<Extended> entryRule(const std::string& text, char separator) {
    try {
        return parseEntryText(text, separator);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// Long texts shortened for the failure message; bytes outside printable
// ASCII as \xNN.
std::string shown(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A 300-byte text gives its first 60 bytes, then "...(180 bytes)...", then its last 60: i
        // jumps to 240 and the loop carries on from there.
        if (text.size() > 200 && i == 60) {
            out += "...(" + std::to_string(text.size() - 120) + " bytes)...";
            i = text.size() - 60;
        }
        // Where char is signed, bytes from 0x80 up would be negative and print as more than two
        // hex digits without this cast.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

class AgainstReference : public testing::TestWithParam<char> {};

TEST_P(AgainstReference, GeneratedTexts) {
    const char separator = GetParam();
    test::EntryTextGenerator generator(test::testSeed(), separator);
    constexpr int kTexts = 60000;
    int accepted = 0;
    int mismatches = 0;
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = generator.next();
        const std::string got = outcome(entryRule(text, separator));
        const std::string expected = outcome(reference::entryRule(text, separator));
        accepted += expected != "rejected";
        if (got != expected && ++mismatches <= 20)
            ADD_FAILURE() << "'" << shown(text) << "': " << got << ", reference " << expected;
    }
    std::cout << kTexts << " texts compared, " << accepted << " accepted by the model, "
              << mismatches << " mismatches\n";
    EXPECT_EQ(mismatches, 0);
    // The grammar must reach both outcomes in earnest.
    EXPECT_GT(accepted, kTexts / 5);
    // With 60000 texts the bounds are 12000 and 48000, so each outcome must make up more than a
    // fifth of the run.
    EXPECT_LT(accepted, kTexts * 4 / 5);
}

INSTANTIATE_TEST_SUITE_P(Separators, AgainstReference, testing::Values('.', ','),
                         [](const auto& info) {
                             return std::string(info.param == '.' ? "point" : "comma");
                         });

// Every scale from about -5150 to 4999 on a few digit strings, so that each entry of
// the three power tables takes part.
TEST(AgainstReferenceScales, EveryScale) {
    int mismatches = 0;
    for (const char* digits : {"1", "7", "12345678901234567890", "99999999999999999999999"}) {
        for (int scale = -4999; scale <= 4999; ++scale) {
            const std::string text = std::string(digits) + "E" + std::to_string(scale);
            const std::string got = outcome(entryRule(text, '.'));
            const std::string expected = outcome(reference::entryRule(text, '.'));
            if (got != expected && ++mismatches <= 20)
                ADD_FAILURE() << "'" << text << "': " << got << ", reference " << expected;
        }
        // Scales below -4999 come from fraction digits.
        for (int extra = 1; extra <= 140; ++extra) {
            // Each fraction digit lowers the scale by one: "1" after 140 zeros makes 141 fraction
            // digits, so the scale is -4999 - 141 = -5140.
            const std::string text =
                "0." + std::string(static_cast<std::size_t>(extra), '0') + digits + "E-4999";
            const std::string got = outcome(entryRule(text, '.'));
            const std::string expected = outcome(reference::entryRule(text, '.'));
            if (got != expected && ++mismatches <= 20)
                ADD_FAILURE() << "'" << text << "': " << got << ", reference " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace vantrel
