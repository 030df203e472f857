// What the sweep does with input it cannot take as it stands: each case
// with its exit status, its one line on standard error and what the output
// still holds.

#include "tests/sweep/SweepRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {
namespace {

// The usual table has 18 columns: the 17 quantities, then an id that is no quantity and must pass
// through. kTable is built from the two strings before it, so the three must stay in this order.
const std::string kHeader = quantityHeader() + "\tid";
const std::string kRow = example1Row() + "\tr1";
const std::string kTable = kHeader + "\n" + kRow + "\n";
// With the status at index 30, a full output row has 31 fields, which the test checks on each row.
// A case with another number of passed-through columns would move it.
constexpr std::size_t kStatus = 17 + 1 + 12; // after the inputs, the id and the results

// Only swaps the delimiter and adds no quotes, so it fits text whose fields hold no comma, quote
// or line end. Cases that need such a field append it already quoted.
std::string csv(std::string text) {
    for (char& c : text) {
        if (c == '\t')
            c = ',';
    }
    return text;
}

// The example's row with the field of quantity k (or the id, 17) replaced.
std::string rowWith(std::size_t k, const std::string& text, const std::string& row = kRow) {
    // Only the first record of the row is used, and k must be below its number of fields.
    std::vector<std::string> fields = tsvRows(row)[0];
    fields[k] = text;
    // The tab goes in only once something has been joined, so the first field must not be empty,
    // or the one after it would come without its tab.
    std::string joined;
    for (const std::string& field : fields)
        joined += (joined.empty() ? "" : "\t") + field;
    return joined;
}

// Messages count columns from 1, strings count from 0. In DuplicateColumn, kHeader.size() is the
// offset of the added tab and kHeader.size() + 1 that of the second id, which this turns into the
// number the message must give.
std::string column(std::size_t offset) {
    return std::to_string(offset + 1);
}

// One run of the sweep and what must come of it. The exit status is 0 when each row could be read,
// even if an entry in it is refused, 1 when a record could not be read as a row, and 2 when the
// sweep gave up before any output, so those cases expect 0 rows. The optional members default to
// nothing: an entry in the list can stop early, and what it leaves out is not checked.
struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string err;  // exactly; the whole of standard error
    std::size_t rows; // of the output, its header included
    // Row 1's status, and the field of row 1 that must come back unchanged.
    std::optional<std::string> firstStatus = std::nullopt;
    // The index counts output fields from 0. The input columns come first there, so 17 is the id
    // in the input and in the output.
    std::optional<std::pair<std::size_t, std::string>> kept = std::nullopt;
    // The last row's status: the rows after a bad one go on.
    std::optional<std::string> lastStatus = std::nullopt;
};

// Column numbers are often worked out from the size of the text before them and then follow a
// change to the example row. In TextAfterTheClosingQuote the comma is at size(), then come the
// quote, the r, the closing quote and, at size() + 4, the 1 that the message points at.
std::vector<Case> cases() {
    // MillionCharacterEntry has the same length, made of 999,999 spaces and a 1, which must still
    // read as a number.
    const std::string million(1'000'000, 'x');
    // The length is given because the text begins with a zero byte, at which a string made from
    // the pointer alone would end. It holds no tab or line end, so as a row it counts as 1 field.
    const std::string garbage("\x00\x01\x02\x7f\x80\xfe\xff\x1b[2J", 11);
    return {
        {"EmptyInput",
         {},
         "",
         2,
         "vantrel-sweep: (standard input):1:1: the input is empty; its first row must be the "
         "header\n",
         0},
        {"HeaderAlone", {}, kHeader + "\n", 0, "", 1},
        {"HeaderAloneWithoutLineEnd", {}, kHeader, 0, "", 1},
        {"DuplicateColumn",
         {},
         kHeader + "\tid\n" + kRow + "\tr\n",
         2,
         "vantrel-sweep: (standard input):1:" + column(kHeader.size() + 1) +
             ": the column 'id' appears twice\n",
         0},
        {"ColumnNamedLikeAResult",
         {},
         kHeader + "\tstatus\n" + kRow + "\tx\n",
         2,
         "vantrel-sweep: (standard input):1:" + column(kHeader.size() + 1) +
             ": the column 'status' would repeat a column of the output\n",
         0},
        {"CrlfLineEnds", {}, kHeader + "\r\n" + kRow + "\r\n", 0, "", 2, "ok", {{17, "r1"}}},
        {"CsvCrlfLineEnds",
         {"--format", "csv"},
         csv(kHeader) + "\r\n" + csv(kRow) + "\r\n",
         0,
         "",
         2,
         "ok",
         {{17, "r1"}}},
        {"ByteOrderMark", {}, "\xEF\xBB\xBF" + kTable, 0, "", 2, "ok"},
        {"InvalidUtf8InAnEntry",
         {},
         kHeader + "\n" + rowWith(1, "\xff\xfe") + "\n",
         0,
         "",
         2,
         "'\xff\xfe' is not a valid floating point value."},
        {"InvalidUtf8PassedThrough",
         {},
         kHeader + "\n" + rowWith(17, "\xc3\x28\xa0") + "\n",
         0,
         "",
         2,
         "ok",
         {{17, "\xc3\x28\xa0"}}},
        {"MillionCharacterField",
         {},
         kHeader + "\n" + rowWith(17, million) + "\n",
         0,
         "",
         2,
         "ok",
         {{17, million}}},
        {"MillionCharacterEntry",
         {},
         kHeader + "\n" + rowWith(0, std::string(999'999, ' ') + "1") + "\n",
         0,
         "",
         2,
         "ok"},
        {"BinaryGarbageAfterTheHeader",
         {},
         kHeader + "\n" + garbage + "\n" + kRow + "\n",
         1,
         "vantrel-sweep: (standard input):2: 1 field where the header has 18\n",
         3,
         "line 2: 1 field where the header has 18",
         std::nullopt,
         "ok"},
        {"BinaryGarbageAsTheHeader",
         {"--set", "loadCurrent=1"},
         garbage + "\n" + kRow + "\n",
         2,
         "vantrel-sweep: (standard input):1: no column, --set or --vary gives the quantities "
         "loadVoltage, efficiencyPercent, supplyVoltage, saturationVoltage, currentGain, "
         "baseEmitterVoltage, givenFrequency, baseWindingTurns, primaryTurns, "
         "coreOuterDiameter, coreInnerDiameter, coreHeight, corePermeability, "
         "baseEmitterResistance, coreMaxInduction, coreFillFactor\n",
         0},
        {"CsvQuotedCommasQuotesAndNewlines",
         {"--format", "csv"},
         csv(kHeader) + "\n" + csv(example1Row()) + ",\"a,b \"\"c\"\"\nd\"\n",
         0,
         "",
         2,
         "ok",
         {{17, "a,b \"c\"\nd"}}},
        {"TooFewFields",
         {},
         kHeader + "\n" + example1Row() + "\n" + kRow + "\n",
         1,
         "vantrel-sweep: (standard input):2: 17 fields where the header has 18\n",
         3,
         "line 2: 17 fields where the header has 18",
         std::nullopt,
         "ok"},
        {"TooManyFields",
         {},
         kHeader + "\n" + kRow + "\textra\n",
         1,
         "vantrel-sweep: (standard input):2: 19 fields where the header has 18\n",
         2,
         "line 2: 19 fields where the header has 18"},
        {"TextAfterTheClosingQuote",
         {"--format", "csv"},
         csv(kHeader) + "\n" + csv(example1Row()) + ",\"r\"1\n" + csv(kRow) + "\n",
         1,
         "vantrel-sweep: (standard input):2:" + column(csv(example1Row()).size() + 4) +
             ": text after the closing quote\n",
         3,
         "line 2, column " + column(csv(example1Row()).size() + 4) +
             ": text after the closing quote",
         std::nullopt,
         "ok"},
        {"QuoteInsideAnUnquotedField",
         {"--format", "csv"},
         csv(kHeader) + "\n" + csv(example1Row()) + ",r\"1\n" + csv(kRow) + "\n",
         1,
         "vantrel-sweep: (standard input):2:" + column(csv(example1Row()).size() + 2) +
             ": quote inside an unquoted field\n",
         3,
         std::nullopt,
         std::nullopt,
         "ok"},
        {"QuoteNeverClosed",
         {"--format", "csv"},
         csv(kHeader) + "\n" + csv(kRow) + "\n" + csv(example1Row()) + ",\"r3\n" + csv(kRow) + "\n",
         1,
         "vantrel-sweep: (standard input):3:" + column(csv(example1Row()).size() + 1) +
             ": quoted field not closed before the end of the input\n",
         3,
         "ok"},
        {"UnknownOption",
         {"--frobnicate"},
         kTable,
         2,
         "vantrel-sweep: unrecognized option '--frobnicate'\n",
         0},
        {"UnknownShortOption", {"-q"}, kTable, 2, "vantrel-sweep: invalid option -- 'q'\n", 0},
        {"MissingArgument",
         {"--set"},
         kTable,
         2,
         "vantrel-sweep: option '--set' requires an argument\n",
         0},
        {"UnknownQuantity",
         {"--set", "loadCurent=1"},
         kTable,
         2,
         "vantrel-sweep: --set 'loadCurent=1': unknown quantity 'loadCurent'\n",
         0},
        {"UnknownResultToPlot",
         {"--plot", "p.svg", "--x", "primaryTurns", "--y", "loadPowr"},
         kTable,
         2,
         "vantrel-sweep: --y 'loadPowr': unknown result 'loadPowr'\n",
         0},
        {"QuantityByAColumnAndBySet",
         {"--set", "coreHeight=3"},
         kTable,
         2,
         "vantrel-sweep: (standard input):1:" + column(quantityHeader().find("coreHeight")) +
             ": the quantity 'coreHeight' is given twice, by this column and by --set\n",
         0},
        {"QuantityBySetAndByVary",
         {"--set", "coreHeight=3", "--vary", "coreHeight=1:2:2"},
         kTable,
         2,
         "vantrel-sweep: --vary 'coreHeight=1:2:2': the quantity 'coreHeight' is given twice\n",
         0},
        {"MissingQuantity",
         {},
         kHeader.substr(0, kHeader.find("\tcoreFillFactor")) + "\tid\n",
         2,
         "vantrel-sweep: (standard input):1: no column, --set or --vary gives the quantity "
         "coreFillFactor\n",
         0},
        {"BadRange",
         {"--vary", "primaryTurns=1:2"},
         kTable,
         2,
         "vantrel-sweep: --vary 'primaryTurns=1:2': expected FROM:TO:COUNT or FROM:TO:COUNT:log\n",
         0},
        {"NoCount",
         {"--vary", "primaryTurns=1:2:0"},
         kTable,
         2,
         "vantrel-sweep: --vary 'primaryTurns=1:2:0': COUNT '0' is not a whole number of 1 or "
         "more\n",
         0},
        {"UnreadableFile",
         {"/nonexistent-vantrel/table.tsv"},
         "",
         2,
         "vantrel-sweep: /nonexistent-vantrel/table.tsv: cannot open: No such file or directory\n",
         0},
        {"DirectoryAsFile", {"/"}, "", 2, "vantrel-sweep: /: cannot read: Is a directory\n", 0},
        {"SeparatorThatIsADigit",
         {"--decimal-separator", "5"},
         kTable,
         2,
         "vantrel-sweep: --decimal-separator '5': the separator must be one printable ASCII "
         "character other than a digit, +, -, e, E and :\n",
         0},
        // A record over --max-record is not held: its row is unreadable, named
        // where it passes the limit, and the rows after it go on.
        {"RecordOverTheLimit",
         {"--max-record", "400"},
         kHeader + "\n" + rowWith(17, std::string(600, 'x')) + "\n" + kRow + "\n",
         1,
         "vantrel-sweep: (standard input):2:401: the record is longer than 400 bytes "
         "(--max-record)\n",
         3,
         "line 2, column 401: the record is longer than 400 bytes (--max-record)",
         std::nullopt,
         "ok"},
        {"RecordOverTheLimitInKiB",
         {"--max-record", "1K"},
         kHeader + "\n" + rowWith(17, std::string(2000, 'x')) + "\n" + kRow + "\n",
         1,
         "vantrel-sweep: (standard input):2:1025: the record is longer than 1024 bytes "
         "(--max-record)\n",
         3,
         "line 2, column 1025: the record is longer than 1024 bytes (--max-record)",
         std::nullopt,
         "ok"},
        // A stray quote makes the rest of the input one record, which the
        // limit cuts off instead of holding it all.
        {"QuoteNeverClosedPastTheLimit",
         {"--format", "csv", "--max-record", "400"},
         csv(kHeader) + "\n" + csv(kRow) + "\n\"" + std::string(300, 'x') + "\n" + csv(kRow) +
             "\n" + csv(kRow) + "\n",
         1,
         "vantrel-sweep: (standard input):5:43: the record is longer than 400 bytes "
         "(--max-record)\n",
         3,
         "ok",
         std::nullopt,
         "line 5, column 43: the record is longer than 400 bytes (--max-record)"},
        {"HeaderOverTheLimit",
         {"--max-record", "100"},
         kTable,
         2,
         "vantrel-sweep: (standard input):1:1: the header is longer than 100 bytes "
         "(--max-record)\n",
         0},
        {"RecordLimitNotABytesCount",
         {"--max-record", "12Q"},
         kTable,
         2,
         "vantrel-sweep: --max-record '12Q': the record limit must be a whole number of bytes "
         "from 1 to 2^40, with an optional suffix K, M or G\n",
         0},
    };
}

// Adds no state: what a test needs is in its Case, and the test runs once for each entry of
// cases().
class BadInput : public ::testing::TestWithParam<Case> {};

// The output's rows and fields; CSV is read by a small reader of its own,
// not by the sweep's.
std::vector<std::vector<std::string>> rowsOf(const Case& c, const std::string& out) {
    // CSV is known by the first argument alone, so a CSV case must put --format first, as
    // QuoteNeverClosedPastTheLimit does with --max-record after it. No case names an output
    // format, so the output is expected in the format of the input.
    const bool isCsv = !c.arguments.empty() && c.arguments[0] == "--format";
    if (!isCsv)
        return tsvRows(out);
    // Starts with one open row. Each line end outside quotes closes the open row and starts the
    // next, so an empty one is left over after the last line end.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char ch = out[i];
        // Inside quotes, commas and line ends are plain text, so the rows counted are records and
        // not lines: the row of CsvQuotedCommasQuotesAndNewlines spans two lines and counts once.
        if (quoted) {
            // The pair must be looked for before the single quote. Taken one by one, its two
            // quotes would close and reopen the field and leave no quote in the text. The bound on
            // i + 1 lets a quote at the very end of the output close its field.
            if (ch == '"' && i + 1 < out.size() && out[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (ch == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else {
            field += ch;
        }
    }
    // Drops the row opened by the last line end or, for empty output, the one it started with,
    // which gives the 0 rows of the usage errors. A last row without its line end is dropped too
    // and shows up as a wrong count.
    rows.pop_back();
    return rows;
}

// Checks the status and the messages with EXPECT, so one failure does not hide the next, but
// asserts the row count, because the checks after it index into the rows.
TEST_P(BadInput, GivesItsStatusMessageAndRows) {
    const Case& c = GetParam();
    const SweepRun run = runSweepOn(c.arguments, c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status == 2) {
        EXPECT_EQ(run.out, "") << "a usage error comes before any output";
    }
    const std::vector<std::vector<std::string>> rows = rowsOf(c, run.out);
    ASSERT_EQ(rows.size(), c.rows);
    for (const std::vector<std::string>& row : rows)
        EXPECT_EQ(row.size(), kStatus + 1) << "every row has every column";
    if (c.firstStatus) {
        // An ASSERT ends the test here, where an EXPECT would go on to read a row that is not
        // there.
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1][kStatus], *c.firstStatus);
    }
    if (c.kept) {
        ASSERT_GE(rows.size(), 2u);
        // Compared inside EXPECT_TRUE, so a failure prints just the field's index. EXPECT_EQ would
        // print both texts, a million characters each in MillionCharacterField.
        EXPECT_TRUE(rows[1][c.kept->first] == c.kept->second) << "field " << c.kept->first;
    }
    if (c.lastStatus) {
        // Needs at least one row: each case that sets lastStatus expects three, and the count has
        // been asserted by now.
        EXPECT_EQ(rows.back()[kStatus], *c.lastStatus);
    }
}

// The name of the case ends the name of the test, as in
// Sweep/BadInput.GivesItsStatusMessageAndRows/EmptyInput. GoogleTest takes letters, digits and
// underscores there and no name twice, so a new case needs a name of its own in that form.
INSTANTIATE_TEST_SUITE_P(Sweep, BadInput, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// CRLF line ends and a byte-order mark change nothing in the output.
TEST(BadInput, LineEndsAndByteOrderMarkLeaveTheOutputAsWithPlainLines) {
    // The run on plain lines is the yardstick, so no expected text is needed. This compares the
    // whole output, where the cases above look at single fields.
    const std::string plain = runSweepOn({}, kTable).out;
    EXPECT_EQ(runSweepOn({}, kHeader + "\r\n" + kRow + "\r\n").out, plain);
    EXPECT_EQ(runSweepOn({}, "\xEF\xBB\xBF" + kTable).out, plain);
}

} // namespace
} // namespace vantrel::test
