// The files and tools designers use: CSV with another delimiter and decimal
// mark, the output format chosen by the file's name, full values, TSV
// escapes that come back, the quantities and a template to start from, and
// a terminal that is never read by surprise.

#include "calc/ConverterQuantities.h"
#include "press/Press.h"
#include "sweep/Sweep.h"
#include "tests/sweep/SweepRun.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantrel::test {
namespace {

constexpr std::size_t kFirstResult = 17;
constexpr std::size_t kResultCount = 12;

std::string joined(const std::vector<std::string>& fields, char delimiter) {
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : std::string(1, delimiter)) + field;
    return line;
}

std::vector<std::string> split(const std::string& line, char delimiter) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = line.find(delimiter, start);
        fields.push_back(line.substr(start, stop - start));
        if (stop == std::string::npos)
            return fields;
        start = stop + 1;
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all = split(text, '\n');
    if (!all.empty() && all.back().empty())
        all.pop_back();
    return all;
}

// The first worked design as a German spreadsheet writes it.
std::vector<std::string> germanEntries() {
    std::vector<std::string> entries = tsvRows(example1Row())[0];
    for (std::string& entry : entries) {
        for (char& c : entry) {
            if (c == '.')
                c = ',';
        }
    }
    return entries;
}

std::vector<std::string> quoted(std::vector<std::string> names) {
    for (std::string& name : names)
        name = "\"" + name + "\"";
    return names;
}

// Its results as the window shows them, and as the singles it stores.
const std::vector<std::string> kShown{"12.00", "1.30", "0.13", "250.61", "2.51",   "6.00",
                                      "20.49", "1400", "1.60", "0.80",   "180.36", "10.84"};
const std::vector<std::string> kFull{"12",        "1.3043479", "0.12768848", "250.60992",
                                     "2.5132742", "6",         "20.491486",  "1400",
                                     "1.6",       "0.8",       "180.36388",  "10.844612"};

std::vector<std::string> withComma(std::vector<std::string> texts) {
    for (std::string& text : texts) {
        for (char& c : text) {
            if (c == '.')
                c = ',';
        }
    }
    return texts;
}

std::vector<std::string> resultsOf(const std::vector<std::string>& row, std::size_t first) {
    return {row.begin() + static_cast<std::ptrdiff_t>(first),
            row.begin() + static_cast<std::ptrdiff_t>(first + kResultCount)};
}

// Calc's German CSV: names and text quoted, ";" between the fields, "," as
// the decimal mark.
TEST(Formats, GermanSpreadsheetCsvInAndOut) {
    const std::string table = "\"note\";" + joined(quoted(tsvRows(quantityHeader())[0]), ';') +
                              "\n" + "\"Kern \"\"R10\"\"; erster\";" +
                              joined(germanEntries(), ';') + "\n";
    for (const bool full : {false, true}) {
        std::vector<std::string> arguments{"-d", ";", "--decimal-separator", ","};
        if (full)
            arguments.insert(arguments.end(), {"--values", "full"});
        const SweepRun run = runSweepOn(arguments, table);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> rows = lines(run.out);
        ASSERT_EQ(rows.size(), 2u) << run.out;
        EXPECT_TRUE(rows[0].starts_with("note;loadCurrent;loadVoltage;")) << rows[0];
        EXPECT_TRUE(rows[0].ends_with(";computedFrequency;status")) << rows[0];
        // The note keeps its delimiter and quotes, quoted again.
        ASSERT_TRUE(rows[1].starts_with("\"Kern \"\"R10\"\"; erster\";")) << rows[1];
        const std::vector<std::string> fields =
            split(rows[1].substr(rows[1].find("erster\";") + 8), ';');
        ASSERT_EQ(fields.size(), 17 + kResultCount + 1) << rows[1];
        EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 17), germanEntries());
        EXPECT_EQ(resultsOf(fields, kFirstResult), withComma(full ? kFull : kShown));
        EXPECT_EQ(fields.back(), "ok");
    }
}

// The results of a CSV written with a comma between fields and as decimal
// mark are quoted; with ";" they need not be.
TEST(Formats, OutputDelimiterQuotesOnlyWhatHoldsIt) {
    const std::string table = quantityHeader() + "\n" + example1Row() + "\n";
    const SweepRun commas = runSweepOn({"--output-format", "csv", "--decimal-separator", ","},
                                       joined(tsvRows(quantityHeader())[0], '\t') + "\n" +
                                           joined(germanEntries(), '\t') + "\n");
    ASSERT_EQ(commas.status, 0) << commas.err;
    EXPECT_NE(commas.out.find(",\"0,5\","), std::string::npos) << commas.out;
    EXPECT_NE(commas.out.find(",\"250,61\","), std::string::npos) << commas.out;
    const SweepRun full = runSweepOn(
        {"--output-format", "csv", "--decimal-separator", ",", "--values", "full"},
        joined(tsvRows(quantityHeader())[0], '\t') + "\n" + joined(germanEntries(), '\t') + "\n");
    ASSERT_EQ(full.status, 0) << full.err;
    EXPECT_NE(full.out.find(",12,\"1,3043479\",\"0,12768848\",\"250,60992\","), std::string::npos)
        << full.out;
    const SweepRun semicolons = runSweepOn({"--output-delimiter", ";"}, table);
    ASSERT_EQ(semicolons.status, 0) << semicolons.err;
    const std::vector<std::string> rows = lines(semicolons.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(resultsOf(split(rows[1], ';'), kFirstResult), kShown);
}

// -o NAME.csv writes CSV and -o NAME.tsv TSV whatever the input, unless
// --output-format says otherwise.
TEST(Formats, OutputFormatFollowsTheFileName) {
    const TemporaryFolder folder;
    const std::string tsv =
        folder.write("in.tsv", quantityHeader() + "\tnote\n" + example1Row() + "\ta,b\n");
    const std::string csv =
        folder.write("in.csv", joined(tsvRows(quantityHeader())[0], ',') + ",note\n" +
                                   joined(tsvRows(example1Row())[0], ',') + ",\"a,b\"\n");
    struct Case {
        std::string input;
        std::vector<std::string> options;
        std::string output;
        char delimiter;
    };
    const std::vector<Case> cases{
        {tsv, {}, "out.csv", ','},
        {csv, {}, "out.tsv", '\t'},
        {tsv, {"--output-format", "tsv"}, "tab.csv", '\t'},
        {csv, {"--output-format", "csv"}, "comma.tsv", ','},
        {tsv, {"--output-delimiter", ";"}, "semicolons.txt", ';'},
        {csv, {}, "same.txt", ','},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-o", folder.path(c.output), c.input});
        const SweepRun run = runSweepOn(arguments);
        ASSERT_EQ(run.status, 0) << c.output << ": " << run.err;
        const std::vector<std::string> rows = lines(readFile(folder.path(c.output)));
        ASSERT_EQ(rows.size(), 2u) << c.output;
        EXPECT_TRUE(rows[0].starts_with(std::string("loadCurrent") + c.delimiter + "loadVoltage"))
            << c.output << ": " << rows[0];
        const std::string note = c.delimiter == ',' ? "\"a,b\"" : "a,b";
        EXPECT_NE(rows[1].find(c.delimiter + note + c.delimiter), std::string::npos)
            << c.output << ": " << rows[1];
    }
}

// Full values: the shortest texts of the stored singles, nan where the
// window shows NAN, and the same empty results for a row that fails.
TEST(Formats, FullValuesAreTheStoredSingles) {
    std::vector<std::string> domain = tsvRows(example1Row())[0];
    domain[3] = "0.8"; // a supply below the saturation voltages: a root of a negative
    std::vector<std::string> refused = tsvRows(example1Row())[0];
    refused[0] = "abc";
    const std::string table = quantityHeader() + "\n" + example1Row() + "\n" +
                              joined(domain, '\t') + "\n" + joined(refused, '\t') + "\n";
    const auto shown = tsvRows(runSweepOn({}, table).out);
    const SweepRun run = runSweepOn({"--values=full"}, table);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto full = tsvRows(run.out);
    ASSERT_EQ(full.size(), 4u);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(full[0], shown[0]) << "the same columns";
    EXPECT_EQ(resultsOf(full[1], kFirstResult), kFull);
    std::size_t nans = 0;
    for (std::size_t k = kFirstResult; k < kFirstResult + kResultCount; ++k) {
        // The window's text is the full value rounded to its decimals.
        const std::string& text = shown[2][k];
        if (text == "NAN") {
            EXPECT_EQ(full[2][k], "nan") << full[0][k];
            ++nans;
            continue;
        }
        const std::size_t point = text.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
        const double value = std::strtod(full[2][k].c_str(), nullptr);
        EXPECT_LE(std::fabs(value - std::strtod(text.c_str(), nullptr)),
                  0.5 * std::pow(10.0, -decimals) * 1.0001)
            << full[0][k] << ": " << full[2][k] << " shown as " << text;
    }
    // Each text reads back to the single the press stores, and one digit
    // fewer would not.
    std::array<std::string_view, 17> entries;
    std::copy(domain.begin(), domain.end(), entries.begin());
    PressOutcome outcome;
    ConverterResults stored{};
    press(entries, '.', outcome, stored);
    for (std::size_t k = 0; k < kResultCount; ++k) {
        const std::string& text = full[2][kFirstResult + k];
        const float single = stored.*kResultQuantities[k].member;
        if (std::isnan(single))
            continue;
        const float read = std::strtof(text.c_str(), nullptr);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(single)) << text;
        // Its significant digits: the mantissa without sign, point and the
        // zeros at either end.
        std::string mantissa = text.substr(0, text.find('e'));
        std::erase_if(mantissa, [](char c) { return c == '-' || c == '.'; });
        mantissa.erase(0, mantissa.find_first_not_of('0'));
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        const std::size_t digits = mantissa.size();
        if (digits > 1) {
            char shorter[32];
            std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits) - 2,
                          static_cast<double>(single));
            EXPECT_NE(std::strtof(shorter, nullptr), single) << text << " is not the shortest";
        }
    }
    EXPECT_GT(nans, 0u) << "the domain error's row has results that are not numbers";
    EXPECT_EQ(full[2].back(), shown[2].back());
    EXPECT_EQ(full[3], shown[3]) << "a row that fails is the same in both";
    for (std::size_t k = kFirstResult; k < kFirstResult + kResultCount; ++k)
        EXPECT_EQ(full[3][k], "");
}

// Rows a sweep shows with the same digits are told apart in full.
TEST(Formats, FullValuesTellApartWhatTheWindowRoundsAlike) {
    std::vector<std::string> arguments;
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    const std::vector<std::string> values = tsvRows(example1Row())[0];
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k] != "givenFrequency")
            arguments.push_back("--set=" + names[k] + "=" + values[k]);
    }
    arguments.push_back("--vary=givenFrequency=24.99:25.01:51");
    const auto distinct = [&](const std::vector<std::string>& more) {
        std::vector<std::string> all = arguments;
        all.insert(all.end(), more.begin(), more.end());
        const auto rows = tsvRows(runSweepOn(all).out);
        std::vector<std::string> frequencies;
        for (std::size_t r = 1; r < rows.size(); ++r)
            frequencies.push_back(rows[r][17 + 11]);
        std::sort(frequencies.begin(), frequencies.end());
        return std::unique(frequencies.begin(), frequencies.end()) - frequencies.begin();
    };
    EXPECT_LE(distinct({}), 3);
    EXPECT_GE(distinct({"--values", "full"}), 40);
}

// Under a decimal comma, --vary takes and writes "1,5".
TEST(Formats, VaryWithTheDecimalComma) {
    std::vector<std::string> arguments{"--decimal-separator", ",", "--vary",
                                       "primaryTurns=1,5:2,5:3"};
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    const std::vector<std::string> values = germanEntries();
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k] != "primaryTurns")
            arguments.push_back("--set=" + names[k] + "=" + values[k]);
    }
    const SweepRun run = runSweepOn(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = tsvRows(run.out);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> turns;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        turns.push_back(rows[r][9]);
        EXPECT_EQ(rows[r].back(), "ok");
    }
    EXPECT_EQ(turns, (std::vector<std::string>{"1,5", "2", "2,5"}));
}

// A field holding a backslash, a tab or a line end is written to TSV with
// escapes that read back to it; a TSV table with escapes goes through
// unchanged and reads back to the same fields.
TEST(Formats, TsvEscapesComeBack) {
    struct Note {
        std::string text;    // the field itself
        std::string escaped; // as TSV holds it
    };
    const std::vector<Note> notes{
        {"C:\\temp\\new", "C:\\\\temp\\\\new"},
        {"a\tb", "a\\tb"},
        {"two\nlines", "two\\nlines"},
        {"\\", "\\\\"},
        {"\\t", "\\\\t"},
        {"end\\", "end\\\\"},
    };
    const auto csvField = [](const std::string& text) {
        if (text.find_first_of(",\"\r\n") == std::string::npos)
            return text;
        std::string field = "\"";
        for (const char c : text)
            field += c == '"' ? std::string("\"\"") : std::string(1, c);
        return field + "\"";
    };
    std::string csv = joined(tsvRows(quantityHeader())[0], ',') + ",note\n";
    std::string tsv = quantityHeader() + "\tnote\n";
    for (const Note& note : notes) {
        csv += joined(tsvRows(example1Row())[0], ',') + "," + csvField(note.text) + "\n";
        tsv += example1Row() + "\t" + note.escaped + "\n";
    }
    const SweepRun written = runSweepOn({"--format", "csv", "--output-format", "tsv"}, csv);
    ASSERT_EQ(written.status, 0) << written.err;
    const SweepRun through = runSweepOn({}, tsv);
    ASSERT_EQ(through.status, 0) << through.err;
    EXPECT_EQ(written.out, through.out);
    const auto rows = tsvRows(through.out);
    ASSERT_EQ(rows.size(), notes.size() + 1);
    for (std::size_t r = 0; r < notes.size(); ++r) {
        EXPECT_EQ(rows[r + 1][17], notes[r].escaped) << "row " << r + 1;
        EXPECT_EQ(rows[r + 1].back(), "ok");
    }
    const SweepRun back = runSweepOn({"--output-format", "csv"}, tsv);
    ASSERT_EQ(back.status, 0) << back.err;
    for (const Note& note : notes)
        EXPECT_NE(back.out.find("," + csvField(note.text) + ","), std::string::npos) << note.text;
}

// A TSV record is split eight bytes at a time: fields of every length put
// tabs and line ends at every place of a word, rows with a field too few or
// too many among them, a backslash or CR (read the general way) between
// them, and a last record with no line end. Read as CSV with tab delimiters,
// which splits byte by byte, the rows are the same.
TEST(Formats, TsvSplitByWordsAsCsvByBytes) {
    const std::string header = quantityHeader() + "\tnote\tmore\n";
    std::string tsv = header;
    for (std::size_t length = 0; length < 20; ++length) {
        const std::string note(length, static_cast<char>('a' + length));
        tsv += example1Row() + "\t" + note + "\t" + std::string(length % 9, 'z') + "\n";
        if (length % 3 == 0)
            tsv += example1Row() + "\t" + note + "\n"; // a field too few
        if (length % 4 == 0)
            tsv += example1Row() + "\t" + note + "\t\t\n"; // one too many
        if (length % 5 == 0)
            tsv += example1Row() + "\t" + note + "\\x\tcr\r\n";
    }
    for (std::size_t tail = 0; tail < 12; ++tail) {
        const std::string table = tsv + example1Row() + "\tend\t" + std::string(tail, 'y');
        const SweepRun byWords = runSweepOn({}, table);
        const SweepRun byBytes =
            runSweepOn({"--format", "csv", "--delimiter", "\\t", "--output-format", "tsv"}, table);
        EXPECT_EQ(byWords.status, byBytes.status) << "tail " << tail;
        EXPECT_EQ(byWords.out, byBytes.out) << "tail " << tail;
        EXPECT_EQ(byWords.err, byBytes.err) << "tail " << tail;
    }
}

// --quantities: every input and result with its unit and caption.
TEST(Formats, QuantitiesListUnitsAndCaptions) {
    const SweepRun run = runSweepOn({"--quantities"});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> listed = lines(run.out);
    const auto has = [&](std::string_view name, std::string_view unit, std::string_view caption) {
        for (const std::string& line : listed) {
            std::vector<std::string> words;
            for (const std::string& word : split(line, ' ')) {
                if (!word.empty())
                    words.push_back(word);
            }
            if (words.size() >= 3 && words[0] == name && words[1] == unit &&
                line.find(caption) != std::string::npos)
                return true;
        }
        return false;
    };
    for (const InputQuantity& quantity : kInputQuantities)
        EXPECT_TRUE(has(quantity.name, quantity.unit, quantity.caption)) << quantity.name;
    for (const ResultQuantity& quantity : kResultQuantities)
        EXPECT_TRUE(has(quantity.name, quantity.unit, quantity.caption)) << quantity.name;
    EXPECT_EQ(listed.size(), kInputQuantities.size() + kResultQuantities.size() + 2);
}

// --template writes a table the sweep takes as it stands, in the format
// the options give.
TEST(Formats, TemplateIsATableToStartFrom) {
    const SweepRun plain = runSweepOn({"--template"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, quantityHeader() + "\n" + example1Row() + "\n");
    const SweepRun swept = runSweepOn({}, plain.out);
    ASSERT_EQ(swept.status, 0);
    EXPECT_EQ(resultsOf(tsvRows(swept.out)[1], kFirstResult), kShown);

    const TemporaryFolder folder;
    const std::string german = folder.path("Entwurf.csv");
    ASSERT_EQ(runSweepOn({"--template", "-o", german, "--output-delimiter", ";",
                          "--decimal-separator", ","})
                  .status,
              0);
    EXPECT_EQ(readFile(german), joined(tsvRows(quantityHeader())[0], ';') + "\n" +
                                    joined(germanEntries(), ';') + "\n");
    const SweepRun back = runSweepOn({"-d", ";", "--decimal-separator", ",", german});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(resultsOf(split(lines(back.out)[1], ';'), kFirstResult), withComma(kShown));
}

// Quantities missing and no table named, with standard input a terminal: a
// usage error naming them, never a wait for someone to type a table.
TEST(Formats, TerminalOnStandardInputIsNeverWaitedFor) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // A read that would wait fails at once instead, so that a sweep that
    // reads the terminal fails here rather than hanging.
    ASSERT_EQ(::fcntl(slave, F_SETFL, ::fcntl(slave, F_GETFL) | O_NONBLOCK), 0);
    const int out = ::memfd_create("out", MFD_CLOEXEC);
    const int err = ::memfd_create("err", MFD_CLOEXEC);
    ASSERT_GE(out, 0);
    ASSERT_GE(err, 0);
    const std::vector<std::string> arguments{"--set", "loadCurrent=1", "--vary",
                                             "coreHeight=1:3:3"};
    const int status = sweep::runSweep(arguments, {slave, out, err, false});
    std::string message(4096, '\0');
    message.resize(static_cast<std::size_t>(::pread(err, message.data(), message.size(), 0)));
    const off_t written = ::lseek(out, 0, SEEK_END);
    ::close(slave);
    ::close(master);
    ::close(out);
    ::close(err);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(message.starts_with("vantrel-sweep: no table to read: standard input is a "
                                    "terminal, and no --set or --vary gives the quantities "
                                    "loadVoltage, efficiencyPercent,"))
        << message;
    EXPECT_EQ(message.find("coreHeight"), std::string::npos) << "--vary gives it: " << message;
    EXPECT_NE(message.find("coreFillFactor;"), std::string::npos) << message;
}

} // namespace
} // namespace vantrel::test
