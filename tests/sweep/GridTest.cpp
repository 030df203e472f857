// --vary and --set: the values, their texts, the order of the combinations
// and how they cross an input table.

#include "sweep/Grid.h"
#include "tests/sweep/SweepRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::test {
namespace {

using sweep::parseRange;
using sweep::rangeValues;
using sweep::shortestText;

// Checks value ranges on their own and then as the command line uses them. The range tests send a
// text through parseRange, rangeValues and shortestText, mostly by way of this helper, which
// reports a failed parse and then returns an empty list. The command tests build arguments with
// allSet, run the sweep with runSweepOn and split its output with tsvRows. They then find cells by
// fixed column numbers, so they depend on the order of the quantities that allSet also follows.
std::vector<std::string> texts(const std::string& range, char separator = '.') {
    const sweep::RangeOrError parsed = parseRange(range, separator);
    EXPECT_TRUE(parsed.range) << parsed.error;
    std::vector<std::string> result;
    if (parsed.range) {
        for (const double value : rangeValues(*parsed.range))
            result.push_back(shortestText(value, separator));
    }
    return result;
}

TEST(Grid, EvenValuesIncludeBothEndsAsShortestTexts) {
    EXPECT_EQ(texts("1:2:3"), (std::vector<std::string>{"1", "1.5", "2"}));
    // Adding or multiplying a rounded step of 0.1 would show here: 3 * 0.1 is 0.30000000000000004
    // in doubles, while the expected text is 0.3.
    EXPECT_EQ(texts("0:1:11"), (std::vector<std::string>{"0", "0.1", "0.2", "0.3", "0.4", "0.5",
                                                         "0.6", "0.7", "0.8", "0.9", "1"}));
    // Nineteen values from -2 to 16 lie 1 apart, so index 3 is -2 + 3 = 1.
    EXPECT_EQ(texts("-2:16:19")[3], "1");
    EXPECT_EQ(texts("10:-10:3"), (std::vector<std::string>{"10", "0", "-10"}));
    // A count of 1 gives the first end alone; there is no interval to divide, and the second end
    // does not appear.
    EXPECT_EQ(texts("7:9:1"), (std::vector<std::string>{"7"}));
    EXPECT_EQ(texts("0.1:0.3:2"), (std::vector<std::string>{"0.1", "0.3"}));
    // The shorter notation wins: 1e+05 takes five characters and 100000 takes six, so a value need
    // not come back in the spelling it was given in.
    EXPECT_EQ(texts("1e-05:100000:2"), (std::vector<std::string>{"1e-05", "1e+05"}));
}

TEST(Grid, GeometricValuesAreEvenOnALogScale) {
    const std::vector<std::string> values = texts("1:1000:4:log");
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values.front(), "1");
    EXPECT_EQ(values.back(), "1000");
    // The inner values are compared as numbers with a small tolerance, while the ends above must
    // match as texts.
    EXPECT_NEAR(std::strtod(values[1].c_str(), nullptr), 10, 1e-12);
    EXPECT_NEAR(std::strtod(values[2].c_str(), nullptr), 100, 1e-11);
    // Two negative ends are allowed on a log scale: the magnitudes run 1, 10, 100 and the sign is
    // kept.
    EXPECT_EQ(texts("-1:-100:3:log")[1].substr(0, 3), "-10");
}

// Ends near the largest double: the step stays finite, 0 where it belongs.
TEST(Grid, EvenRangesNeverOverflow) {
    // The distance between these ends is 2e308, beyond the largest double of about 1.8e308, so a
    // plain subtraction of the ends would give infinity.
    EXPECT_EQ(texts("1e308:-1e308:3"), (std::vector<std::string>{"1e+308", "0", "-1e+308"}));
    EXPECT_EQ(texts("-1.7e308:1.7e308:5")[2], "0");
    // Here the distance fits, but multiplying it by an index before dividing by 6 would overflow
    // from index 2 on.
    for (const std::string& text : texts("0:1.7e308:7")) {
        const double value = std::strtod(text.c_str(), nullptr);
        EXPECT_TRUE(std::isfinite(value) && value >= 0) << text;
    }
}

// Between powers of ten each power of ten on the way is exact; the other
// values stay the shortest texts of their doubles.
TEST(Grid, GeometricRangesPassEachPowerOfTenExactly) {
    // The range from 1e300 down to 1e-300 has a ratio of 1e-600, which is 0 as a double, so its
    // middle value of 1 cannot come from dividing the ends. Equal ends are valid too and repeat
    // the value as often as the count asks.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"1:100:3:log", {"1", "10", "100"}},
        {"1:1000000:7:log", {"1", "10", "100", "1000", "10000", "1e+05", "1e+06"}},
        {"0.001:1000:4:log", {"0.001", "0.1", "10", "1000"}},
        {"-1:-1000:4:log", {"-1", "-10", "-100", "-1000"}},
        {"1e300:1e-300:3:log", {"1e+300", "1", "1e-300"}},
        {"10:10:3:log", {"10", "10", "10"}},
    };
    for (const auto& [range, expected] : cases)
        EXPECT_EQ(texts(range), expected) << range;
    // Seven values over three decades go up by the square root of 10, so the even indexes fall on
    // powers of ten and index 1 is about 3.162.
    const std::vector<std::string> halves = texts("1:1000:7:log");
    EXPECT_EQ(halves[2], "10");
    EXPECT_EQ(halves[4], "100");
    EXPECT_NEAR(std::strtod(halves[1].c_str(), nullptr), 3.1622776601683795, 1e-15);
}

// A value comes from its index alone, whatever the count.
TEST(Grid, ValuesFromTheirIndexForAnyCount) {
    // The count is 2^64 - 1, far too many values for a list, so rangeValue is called for single
    // indexes. Index 2^63 is about halfway, which gives about 1.5.
    const sweep::Range range{1, 2, ~std::uint64_t{0}, false};
    const double middle = sweep::rangeValue(range, std::uint64_t{1} << 63);
    EXPECT_GT(middle, 1.4);
    EXPECT_LT(middle, 1.6);
    // The last index, 2^64 - 2, has no exact double, yet the last value must still be exactly 2.
    EXPECT_EQ(sweep::rangeValue(range, range.count - 1), 2);
    EXPECT_EQ(sweep::rangeValue(range, 0), 1);
}

TEST(Grid, EveryTextReadsBackToItsValue) {
    const sweep::RangeOrError parsed = parseRange("0.001:7.3:997", '.');
    ASSERT_TRUE(parsed.range);
    for (const double value : rangeValues(*parsed.range)) {
        const std::string text = shortestText(value, '.');
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Exact equality is meant: a shortest text must read back to the very same double, not to
        // a neighbour.
        EXPECT_EQ(back, value) << text;
        // The longest shortest text of a double has 24 characters, as in -1.7976931348623157e+308.
        EXPECT_LE(text.size(), 24u);
    }
}

TEST(Grid, SeparatorReadsAndWritesTheRange) {
    EXPECT_EQ(texts("0,5:1,5:3", ','), (std::vector<std::string>{"0,5", "1", "1,5"}));
    // The chosen separator replaces the point instead of being accepted beside it.
    EXPECT_FALSE(parseRange("0.5:1:3", ',').range);
}

TEST(Grid, BadRanges) {
    // In turn: too few or too many parts, ends that are not numbers, counts that are not positive
    // whole numbers, an unknown scale word, log ranges that touch or cross zero, and ends that are
    // not finite.
    for (const char* bad : {"1:2", "1:2:3:4:5", "a:2:3", "1:b:3", "1:2:0", "1:2:-1", "1:2:2.5",
                            "1:2:3:lin", "0:10:3:log", "-1:10:3:log", "1:inf:3", "nan:1:2"})
        EXPECT_FALSE(parseRange(bad, '.').range) << bad;
}

// Gives a complete design as --set arguments, without the quantities in except, which the caller
// then supplies through --vary, --set or a table. Names and values are paired by index, so the two
// lists must stay in step. The result alternates "--set" and "name=value";
// TableRowsCrossedWithTheGrid relies on that when it steps by two.
std::vector<std::string> allSet(const std::vector<std::string>& except) {
    const std::vector<std::string> names{
        "loadCurrent",       "loadVoltage",      "efficiencyPercent",     "supplyVoltage",
        "saturationVoltage", "currentGain",      "baseEmitterVoltage",    "givenFrequency",
        "baseWindingTurns",  "primaryTurns",     "coreOuterDiameter",     "coreInnerDiameter",
        "coreHeight",        "corePermeability", "baseEmitterResistance", "coreMaxInduction",
        "coreFillFactor"};
    const std::vector<std::string> values{"1", "12", "80", "24", "0.5",    "20", "0.8", "25", "4",
                                          "8", "10", "6",  "3",  "0.0025", "5",  "0.3", "100"};
    std::vector<std::string> arguments;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (std::find(except.begin(), except.end(), names[k]) != except.end())
            continue;
        arguments.push_back("--set");
        arguments.push_back(names[k] + "=" + values[k]);
    }
    return arguments;
}

// The first --vary varies slowest; without a table the input columns are the
// seventeen quantities in their order.
TEST(Grid, CombinationsComeFirstAxisSlowest) {
    std::vector<std::string> arguments = allSet({"primaryTurns", "coreHeight"});
    arguments.insert(arguments.end(),
                     {"--vary", "primaryTurns=4:8:3", "--vary", "coreHeight=2:3:2"});
    const SweepRun run = runSweepOn(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = tsvRows(run.out);
    // Three turns times two heights make six rows, plus the header.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0][0], "loadCurrent");
    EXPECT_EQ(rows[0][9], "primaryTurns");
    EXPECT_EQ(rows[0][12], "coreHeight");
    EXPECT_EQ(rows[0][17], "loadPower");
    EXPECT_EQ(rows[0].back(), "status");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"4", "2"}, {"4", "3"}, {"6", "2"}, {"6", "3"}, {"8", "2"}, {"8", "3"}};
    for (std::size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(rows[r + 1][9], expected[r].first) << "row " << r + 1;
        EXPECT_EQ(rows[r + 1][12], expected[r].second) << "row " << r + 1;
        EXPECT_EQ(rows[r + 1].back(), "ok");
    }
    // The turns change the results: the rows are not copies of one another.
    EXPECT_NE(rows[1][17 + 6], rows[3][17 + 6]);
}

// With a table, each row is crossed with the grid, and --set and --vary add
// their quantities after the table's columns.
TEST(Grid, TableRowsCrossedWithTheGrid) {
    std::string header = "id";
    std::string row1 = "a";
    std::string row2 = "b";
    const std::vector<std::string> every = allSet({});
    std::vector<std::string> arguments;
    // Each step covers one pair, with the "name=value" text at k + 1.
    for (std::size_t k = 0; k < every.size(); k += 2) {
        const std::string& set = every[k + 1];
        const std::string name = set.substr(0, set.find('='));
        if (name == "primaryTurns" || name == "supplyVoltage")
            continue;
        // These two quantities become table columns instead of --set arguments. Both rows get the
        // same values, so only the id tells them apart.
        if (name == "loadCurrent" || name == "coreHeight") {
            header += "\t" + name;
            row1 += "\t" + set.substr(set.find('=') + 1);
            row2 += "\t" + set.substr(set.find('=') + 1);
            continue;
        }
        arguments.push_back("--set");
        arguments.push_back(set);
    }
    arguments.insert(arguments.end(),
                     {"--vary", "supplyVoltage=24:48:2", "--vary", "primaryTurns=8:16:3"});
    const SweepRun run = runSweepOn(arguments, header + "\n" + row1 + "\n" + row2 + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = tsvRows(run.out);
    ASSERT_EQ(rows.size(), 1u + 2 * 6);
    EXPECT_EQ(rows[0][0], "id");
    EXPECT_EQ(rows[0][1], "loadCurrent");
    EXPECT_EQ(rows[0][2], "coreHeight");
    // Then every other quantity, in the order of the quantities.
    EXPECT_EQ(rows[0][3], "loadVoltage");
    EXPECT_EQ(rows[0][5], "supplyVoltage");
    EXPECT_EQ(rows[0][11], "primaryTurns");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][0], r <= 6 ? "a" : "b");
        // g is the position within one input row's six combinations. Row 11 has g = 4, which means
        // supplyVoltage 48 and primaryTurns 12.
        const std::size_t g = (r - 1) % 6;
        EXPECT_EQ(rows[r][5], g < 3 ? "24" : "48");
        EXPECT_EQ(rows[r][11], std::vector<std::string>({"8", "12", "16"})[g % 3]);
    }
}

// A grid larger than a block splits each row over several blocks: a row that
// cannot be read is still told once on standard error, and every one of its
// combinations is in the output with the problem.
TEST(Grid, UnreadableRowCrossedWithALargeGridIsToldOnce) {
    std::vector<std::string> arguments = allSet({"primaryTurns", "coreHeight"});
    // 100 by 100 values give 10000 combinations for each input row.
    arguments.insert(arguments.end(),
                     {"--vary", "primaryTurns=1:100:100", "--vary", "coreHeight=1:2:100", "-"});
    const SweepRun run = runSweepOn(arguments, "id\nfirst\nsecond\textra\nthird\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-sweep: (standard input):3: 2 fields where the header has 1\n");
    const auto rows = tsvRows(run.out);
    ASSERT_EQ(rows.size(), 1u + 3 * 10000);
    // Output rows 1 to 10000 belong to "first", 10001 to 20000 to the unreadable row and 20001
    // onward to "third"; the checks sit on both sides of each border.
    EXPECT_EQ(rows[10000].back(), "ok");
    EXPECT_EQ(rows[10001].back(), "line 3: 2 fields where the header has 1");
    EXPECT_EQ(rows[20000].back(), "line 3: 2 fields where the header has 1");
    EXPECT_EQ(rows[20001].back(), "ok");
    EXPECT_EQ(rows[20001][0], "third");
}

TEST(Grid, SetTextGoesThroughTheEntryRuleUnchanged) {
    std::vector<std::string> arguments = allSet({"loadVoltage"});
    arguments.insert(arguments.end(), {"--set", "loadVoltage= 1..5"});
    const SweepRun run = runSweepOn(arguments);
    // A rejected entry is told in the status column of its row and leaves the exit status at 0,
    // unlike a row that cannot be read, which gives 1.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = tsvRows(run.out);
    ASSERT_EQ(rows.size(), 2u);
    // The leading space must survive, both in the input column and in the quoted message.
    EXPECT_EQ(rows[1][1], " 1..5");
    EXPECT_EQ(rows[1].back(), "' 1..5' is not a valid floating point value.");
    for (std::size_t k = 17; k < 29; ++k)
        EXPECT_EQ(rows[1][k], "") << "a rejected entry changes no result";
}

TEST(Grid, OtherSeparatorForEntriesResultsAndValues) {
    std::vector<std::string> arguments = allSet({"saturationVoltage", "primaryTurns"});
    // Each argument holds at most one point, inside its value, so replacing the first one is
    // enough.
    for (std::string& argument : arguments) {
        if (argument.find('.') != std::string::npos)
            argument.replace(argument.find('.'), 1, ",");
    }
    arguments.insert(arguments.end(), {"--decimal-separator", ",", "--set", "saturationVoltage=0,5",
                                       "--vary", "primaryTurns=7,5:8:2"});
    const SweepRun run = runSweepOn(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = tsvRows(run.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][9], "7,5");
    EXPECT_EQ(rows[1].back(), "ok");
    EXPECT_NE(rows[1][17].find(','), std::string::npos) << rows[1][17];
    EXPECT_EQ(rows[1][17].find('.'), std::string::npos) << rows[1][17];

    // In CSV a result written with a comma or a quote for its point is quoted.
    for (const auto& [separator, quoted] :
         {std::pair<std::string, std::string>{",", "\"12,00\""}, {"\"", "\"12\"\"00\""}}) {
        std::vector<std::string> csv = allSet({});
        csv.insert(csv.end(), {"--decimal-separator", separator, "--output-format", "csv"});
        for (std::string& argument : csv) {
            if (argument.find('.') != std::string::npos)
                argument.replace(argument.find('.'), 1, separator);
        }
        const SweepRun swept = runSweepOn(csv);
        EXPECT_EQ(swept.status, 0) << swept.err;
        // The commas around the field make sure the whole cell is matched. With a quote as
        // separator, 12"00 is written with its inner quote doubled and quotes around it.
        EXPECT_NE(swept.out.find("," + quoted + ","), std::string::npos) << swept.out;
    }

    // The same design with "." is refused entry by entry.
    std::vector<std::string> dotted = allSet({});
    dotted.insert(dotted.end(), {"--decimal-separator", ","});
    const auto refused = tsvRows(runSweepOn(dotted).out);
    ASSERT_EQ(refused.size(), 2u);
    // Several entries hold a point, and the status names 0.5, the value of saturationVoltage,
    // which comes first in the order of the quantities.
    EXPECT_EQ(refused[1].back(), "'0.5' is not a valid floating point value.");
}

} // namespace
} // namespace vantrel::test
