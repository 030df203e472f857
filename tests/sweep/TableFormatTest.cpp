// Records and fields of both formats: where a record ends, what its fields
// are, and that writing a field and reading it back gives it unchanged.

#include "sweep/TableFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::sweep {
namespace {

struct RecordCase {
    const char* name;
    TableFormat format;
    std::string data;
    bool atEnd;
    std::optional<std::size_t> length; // of the first record
    std::vector<std::string> fields;   // of the first record
    std::string problem;               // empty: none
};

std::vector<RecordCase> recordCases() {
    using enum TableFormat;
    return {
        {"TsvLf", tsv, "a\tb\nc\n", false, 4, {"a", "b"}, ""},
        {"TsvCrlf", tsv, "a\tb\r\nc", false, 5, {"a", "b"}, ""},
        {"TsvNoTerminatorAtEnd", tsv, "a\t", true, 2, {"a", ""}, ""},
        {"TsvNoTerminatorYet", tsv, "a\tb", false, std::nullopt, {}, ""},
        {"TsvQuotesAreData", tsv, "\"a\tb\"\n", false, 6, {"\"a", "b\""}, ""},
        {"TsvEmptyLine", tsv, "\n", false, 1, {""}, ""},
        {"CsvPlain", csv, "a,b\n", false, 4, {"a", "b"}, ""},
        {"CsvCrlf", csv, "a,b\r\nx", false, 5, {"a", "b"}, ""},
        {"CsvEmptyFields", csv, ",,\n", false, 3, {"", "", ""}, ""},
        {"CsvQuotedComma", csv, "\"a,b\",c\n", false, 8, {"a,b", "c"}, ""},
        {"CsvDoubledQuotes", csv, "\"say \"\"hi\"\"\",x\n", false, 15, {"say \"hi\"", "x"}, ""},
        {"CsvNewlineInQuotes", csv, "\"a\nb\",c\nd\n", false, 8, {"a\nb", "c"}, ""},
        {"CsvCrlfInQuotes", csv, "\"a\r\nb\"\r\n", false, 8, {"a\r\nb"}, ""},
        {"CsvQuotedLastNeedsMore", csv, "a,\"b", false, std::nullopt, {}, ""},
        {"CsvQuoteAtBufferEndMayBeDoubled", csv, "\"a\"", false, std::nullopt, {}, ""},
        {"CsvQuoteAtEnd", csv, "\"a\"", true, 3, {"a"}, ""},
        {"CsvEmptyQuoted", csv, "\"\",\"\"\"\"\n", false, 8, {"", "\""}, ""},
        {"CsvTextAfterClosingQuote",
         csv,
         "\"a\"b,c\n",
         false,
         7,
         {"a", "c"},
         "text after the closing quote"},
        {"CsvQuoteInUnquoted",
         csv,
         "a\"b,c\n",
         false,
         6,
         {"a\"b", "c"},
         "quote inside an unquoted field"},
        {"CsvUnclosedRunsToTheEnd",
         csv,
         "a,\"b\nc\n",
         true,
         7,
         {"a", "b\nc\n"},
         "quoted field not closed before the end of the input"},
        {"CsvLoneCarriageReturnIsData", csv, "a\rb\n", false, 4, {"a\rb"}, ""},
    };
}

class Records : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Records, EndAndFields) {
    const RecordCase& c = GetParam();
    const std::optional<std::size_t> length = recordLength(c.format, c.data, c.atEnd);
    ASSERT_EQ(length, c.length);
    if (!length)
        return;
    std::vector<std::string_view> fields;
    std::string scratch;
    const RecordProblem problem =
        splitRecord(c.format, std::string_view(c.data).substr(0, *length), fields, scratch);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields);
    EXPECT_EQ(problem.what, c.problem);
}

// The scanner that skips a record too long to hold, fed one byte at a time,
// ends it where recordLength ends it in the whole.
TEST_P(Records, ScannerEndsTheRecordByteByByte) {
    const RecordCase& c = GetParam();
    RecordEndScanner scanner(c.format);
    std::optional<std::size_t> end;
    for (std::size_t at = 0; at < c.data.size() && !end; ++at) {
        if (scanner.scan(std::string_view(c.data).substr(at, 1)))
            end = at + 1;
    }
    EXPECT_EQ(end, recordLength(c.format, c.data, false));
}

INSTANTIATE_TEST_SUITE_P(TableFormat, Records, ::testing::ValuesIn(recordCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Any field, written and read back as one record, is itself again (CSV), or
// keeps no tab or line end to break the record (TSV).
TEST(TableFormat, WrittenFieldsReadBackUnchanged) {
    const std::vector<std::string> fields{"",           "plain",    "a,b",    "\"",
                                          "say \"hi\"", "a\nb",     "a\r\nb", "\t",
                                          " x ",        "\xff\xfe", "\"\"",   "e,\"\n"};
    std::string record;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            record += ',';
        appendField(TableFormat::csv, fields[k], record);
    }
    record += '\n';
    ASSERT_EQ(recordLength(TableFormat::csv, record, false), record.size());
    std::vector<std::string_view> read;
    std::string scratch;
    EXPECT_EQ(splitRecord(TableFormat::csv, record, read, scratch).what, "");
    EXPECT_EQ(std::vector<std::string>(read.begin(), read.end()), fields);

    std::string tsv;
    appendField(TableFormat::tsv, "a\tb\nc\rd\\e", tsv);
    EXPECT_EQ(tsv, "a\\tb\\nc\\rd\\e");
}

TEST(TableFormat, PlaceCountsLinesInsideTheRecord) {
    const std::string record = "\"a\nbc\"x\n";
    const Place place = placeOf(record, 6, 10);
    EXPECT_EQ(place.line, 11u);
    EXPECT_EQ(place.column, 4u);
    // Many places in one pass: the same as one at a time.
    const std::vector<std::size_t> offsets{0, 2, 3, 6, 7};
    const std::vector<Place> places = placesOf(record, offsets, 10);
    ASSERT_EQ(places.size(), offsets.size());
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        EXPECT_EQ(places[k].line, placeOf(record, offsets[k], 10).line) << offsets[k];
        EXPECT_EQ(places[k].column, placeOf(record, offsets[k], 10).column) << offsets[k];
    }
}

} // namespace
} // namespace vantrel::sweep
