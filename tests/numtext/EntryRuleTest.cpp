#include "numtext/EntryRule.h"

#include "arith/FloatEnvironment.h"
#include "arith/MathErrors.h"
#include "numtext/ResultRule.h"
#include "tests/support/ExtendedBits.h"
#include "tests/support/Seeds.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <variant>

namespace vantrel {
namespace {

using test::extendedBits;

std::string rowName(std::string text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == ' ')
            name += "_sp_";
        else if (c == '.')
            name += "_dot_";
        else if (c == ',')
            name += "_comma_";
        else if (c == '+')
            name += "_plus_";
        else if (c == '-')
            name += "_minus_";
        else if (c == '\t')
            name += "_tab_";
        else
            name += "_x_";
    }
    return name.empty() ? "empty" : name;
}

// A text with the number the rule gives and the label text its stored single
// shows with 2 decimals, or std::nullopt where storing it overflows.
struct AcceptedRow {
    std::string text;
    Extended number;
    std::optional<std::string> shown;
    // Scaled by more than one rounded factor: within a few units in the last
    // place of the power itself; the reference tests check the exact bits.
    bool approximate = false;
};

void PrintTo(const AcceptedRow& row, std::ostream* out) {
    *out << '\'' << row.text << '\'';
}

class Accepted : public testing::TestWithParam<AcceptedRow> {};

TEST_P(Accepted, GivesTheNumberAndItsStoredSingle) {
    const AcceptedRow& row = GetParam();
    const Extended number = parseEntryText(row.text, '.');
    if (row.approximate)
        EXPECT_LE(magnitudeOf(number / row.number - 1), Extended(1e-17L)) << extendedBits(number);
    else
        EXPECT_EQ(extendedBits(number), extendedBits(row.number));
    if (row.shown) {
        EXPECT_EQ(formatResultText(storeSingle(number), 2, '.'), *row.shown);
    } else {
        EXPECT_THROW(storeSingle(number), EOverflow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Accepted,
    testing::Values(AcceptedRow{"1.5", 1.5L, "1.50"}, AcceptedRow{" 12 ", 12.0L, "12.00"},
                    AcceptedRow{"+5", 5.0L, "5.00"}, AcceptedRow{".5", 0.5L, "0.50"},
                    AcceptedRow{"5.", 5.0L, "5.00"}, AcceptedRow{".", 0.0L, "0.00"},
                    AcceptedRow{"1e3", 1000.0L, "1000.00"}, AcceptedRow{"1.E3", 1000.0L, "1000.00"},
                    AcceptedRow{"1E", 1.0L, "1.00"}, AcceptedRow{"1e+", 1.0L, "1.00"},
                    AcceptedRow{"12345678901234567890", 12345678901234567890.0L, "1.234568E19"},
                    AcceptedRow{"1E1000", 1e1000L, std::nullopt, true},
                    AcceptedRow{"1E4932", 1e4932L, std::nullopt, true},
                    AcceptedRow{"1E-40", 1e-40L, "0.00", true},
                    AcceptedRow{"1E-50", 1e-50L, "0.00", true}),
    [](const auto& info) { return rowName(info.param.text); });

// Exact results the scanning and the sign must give.
struct NumberRow {
    std::string text;
    Extended number;
};

void PrintTo(const NumberRow& row, std::ostream* out) {
    *out << '\'' << row.text << '\'';
}

class Numbers : public testing::TestWithParam<NumberRow> {};

TEST_P(Numbers, AreExact) {
    EXPECT_EQ(extendedBits(parseEntryText(GetParam().text, '.')), extendedBits(GetParam().number));
}

INSTANTIATE_TEST_SUITE_P(
    Scanning, Numbers,
    testing::Values(NumberRow{"0", 0.0L}, NumberRow{"-0", -0.0L}, NumberRow{"-.", -0.0L},
                    NumberRow{"   -2.5e1   ", -25.0L}, NumberRow{"0001.2500", 1.25L},
                    NumberRow{"1e-0", 1.0L}, NumberRow{"1E0003", 1000.0L},
                    NumberRow{"25e-2", 0.25L}, NumberRow{".e5", 0.0L},
                    // The exponent digit that reaches 500 is still taken.
                    NumberRow{"0E4999", 0.0L}, NumberRow{"1E-4999", 0.0L},
                    NumberRow{"-1E-4999", -0.0L},
                    // 2^64 - 1 needs all 64 bits; one more digit rounds.
                    NumberRow{"18446744073709551615", 18446744073709551615.0L},
                    NumberRow{"184467440737095516150", 184467440737095516150.0L}),
    [](const auto& info) { return rowName(info.param.text); });

TEST(Scale, AtMinus5120OrBelowTheNumberIsZeroWhateverItsDigits) {
    // 10^291 * 10^-5120 would be 10^-4829, a normal number; the rule gives zero.
    const std::string digits = "1" + std::string(170, '0') + "." + std::string(121, '0');
    EXPECT_EQ(extendedBits(parseEntryText(digits + "E-4999", '.')), extendedBits(0.0L));
    EXPECT_EQ(extendedBits(parseEntryText("-" + digits + "E-4999", '.')), extendedBits(-0.0L));
    // One fraction digit fewer is scaled.
    const std::string fewer = "1" + std::string(170, '0') + "." + std::string(120, '0');
    const Extended scaled = parseEntryText(fewer + "E-4999", '.');
    EXPECT_GT(scaled, Extended(0.99e-4829L));
    EXPECT_LT(scaled, Extended(1.01e-4829L));
}

TEST(Scale, ManyFractionDigitsOfZeroesStillReadTheLastDigit) {
    const std::string text = "0." + std::string(4940, '0') + "1";
    const Extended number = parseEntryText(text, '.');
    EXPECT_GT(number, 0);
    EXPECT_LT(number, extendedMinNormal());
}

// Texts the rule rejects; the message quotes each whole text as it stands.
class Rejected : public testing::TestWithParam<std::string> {};

TEST_P(Rejected, RaisesConvertErrorQuotingTheWholeText) {
    const std::string& text = GetParam();
    try {
        parseEntryText(text, '.');
        ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.message(), "'" + text + "' is not a valid floating point value");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Rejected,
    testing::Values("", "+", "-", "1,5", "1 000", "E5", "--5", "1E4933", "1E50000", "5\t", "abc",
                    // Exponent reached 500 at its third digit.
                    "1E5000", "1E-5000", "1E--5", "1.2.3", " - 5", "\t5", "1E5 5", "5x",
                    "\xC2\xA0"
                    "5",
                    // A digit past the largest extended number.
                    std::string(4933, '9'), "2" + std::string(4932, '0'), "%s%s%n"),
    [](const auto& info) {
        return info.param.size() > 40
                   ? "long_" + std::string(1, info.param[0]) + std::to_string(info.param.size())
                   : rowName(info.param);
    });

TEST(RejectedMessage, KeepsBytesAFormatterWouldTrip) {
    const std::string text("%s\0%d", 5);
    try {
        parseEntryText(text, '.');
        ADD_FAILURE();
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.message(), "'" + text + "' is not a valid floating point value");
    }
}

// The separator is the caller's: "," reads 1,5 and rejects 1.5.
struct SeparatorRow {
    const char* name;
    std::string text;
    char separator;
    std::optional<Extended> number;
};

void PrintTo(const SeparatorRow& row, std::ostream* out) {
    *out << row.name;
}

class EntrySeparator : public testing::TestWithParam<SeparatorRow> {};

TEST_P(EntrySeparator, IsTheOnlyOneAccepted) {
    const SeparatorRow& row = GetParam();
    if (row.number) {
        EXPECT_EQ(extendedBits(parseEntryText(row.text, row.separator)), extendedBits(*row.number));
    } else {
        EXPECT_THROW(parseEntryText(row.text, row.separator), EConvertError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Comma, EntrySeparator,
    testing::Values(SeparatorRow{"comma_1_5", "1,5", ',', 1.5L},
                    SeparatorRow{"comma_25", ",25", ',', 0.25L},
                    SeparatorRow{"comma_alone", ",", ',', 0.0L},
                    SeparatorRow{"comma_1_E3", "1,E3", ',', 1000.0L},
                    SeparatorRow{"point_under_comma", "1.5", ',', std::nullopt},
                    SeparatorRow{"comma_under_point", "1,5", '.', std::nullopt},
                    SeparatorRow{"two_commas", "1,5,", ',', std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A text's stored single as the press takes it: its bits, or the message of
// what was raised.
using Stored = std::variant<std::uint32_t, std::string>;

template <class Read> Stored storedBy(Read read) {
    try {
        return std::bit_cast<std::uint32_t>(read());
    } catch (const Exception& error) {
        return error.message();
    }
}

// Texts of up to fourteen bytes made of the bytes that the single's paths
// must tell apart: every form the short path takes and every form next to
// one, integers past 32 bits, exponents that move the scale past the
// quotient's range, both separators.
TEST(EntrySingle, IsTheStoredSingleOfTheEntryRule) {
    static constexpr char kBytes[] = "0123456789012345678901234567890123456789..,,-+ eE\t";
    std::mt19937_64 random(test::testSeed());
    int mismatches = 0;
    for (int i = 0; i < 1000000; ++i) {
        std::string text(random() % 15, ' ');
        for (char& c : text)
            c = kBytes[random() % (sizeof kBytes - 1)];
        const char separator = (random() & 1) != 0 ? '.' : ',';
        const Stored got = storedBy([&] { return parseEntrySingle(text, separator); });
        const Stored expected =
            storedBy([&] { return storeSingle(parseEntryText(text, separator)); });
        if (got != expected && ++mismatches <= 20)
            ADD_FAILURE() << '\'' << text << "' under '" << separator << '\'';
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(EntrySingle, RaisesWhatTheStoreRaises) {
    EXPECT_THROW(parseEntrySingle("1e39", '.'), EOverflow);
    EXPECT_THROW(parseEntrySingle("1.2.3", '.'), EConvertError);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(parseEntrySingle("-0", '.')), 0x80000000u);
    EXPECT_EQ(parseEntrySingle("0,002585", ','), storeSingle(parseEntryText("0,002585", ',')));
}

} // namespace
} // namespace vantrel
