// The same designs pressed in the real window and swept by the real
// vantrel-sweep program: every label text and every box text must agree.
// The designs are the differential test's families (realistic ones, special
// values, the whole single range, faults aimed at each step, negative roots
// with zeros after them), some with a field holding a text the entry rule
// refuses or a number beyond the single range.

#include "calc/ConverterQuantities.h"
#include "tests/calc/differential/DesignGenerator.h"
#include "tests/support/gui/MessageBoxRecorder.h"
#include "tests/support/gui/WindowFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using vantrel::test::DesignFamily;

// Starts the odd-text picks and is handed to the design generator. The picks have no other source
// of chance, so the same odd texts land in the same fields in each run.
constexpr std::uint64_t kSeed = 0x5EE9'17;
constexpr std::uint64_t kDesignsPerFamily = 150;

// Texts the entry rule refuses or reads oddly, and numbers beyond the single
// range; commas, quotes and tabs on purpose, for the CSV between the two.
const std::vector<std::string> kOddTexts{
    "abc",   "",    " ",     "1,5",   "--5",  "E5",    "1E50000", "1E4933",
    " 1..5", "5\t", "\"7\"", "1 000", "1E39", "-1E39", "1E1000",  "3.4028236e38",
    "1E-50", "1E",  ".",     "+",     "½",    "٣"};

// Index k means the same quantity throughout: column k of the sweep's table, named by
// kInputQuantities[k], and entry field k of the window.
struct Design {
    std::array<std::string, 17> texts;
};

std::vector<Design> designs() {
    std::vector<Design> all;
    // Declared outside the family loop so that the picks run on from one family to the next
    // instead of starting again.
    std::uint64_t oddPick = kSeed;
    for (const DesignFamily family :
         {DesignFamily::realistic, DesignFamily::specialValues, DesignFamily::wideRange,
          DesignFamily::nearThresholds, DesignFamily::notANumber}) {
        for (std::uint64_t i = 0; i < kDesignsPerFamily; ++i) {
            const QStringList texts = entryTexts(vantrel::test::generateDesign(family, kSeed, i));
            Design design;
            for (std::size_t k = 0; k < 17; ++k)
                design.texts[k] = texts[static_cast<qsizetype>(k)].toStdString();
            // Every fifth design gets an odd text in one or two fields.
            if (i % 5 == 4) {
                // A linear congruential step; the unsigned product wraps modulo 2^64, which is
                // well defined. Field and text come from shifted bits because the lowest bits of
                // such a sequence repeat after a few steps.
                oddPick = oddPick * 6364136223846793005u + 1442695040888963407u;
                design.texts[(oddPick >> 33) % 17] = kOddTexts[(oddPick >> 40) % kOddTexts.size()];
                // Multiplier and increment are both odd, so this bit flips at every step. kSeed is
                // odd, so the first odd design gets one text, the next one two, and so on in turn.
                // The second pick may hit the same field and then replaces the first.
                if (oddPick & 1)
                    design.texts[(oddPick >> 20) % 17] =
                        kOddTexts[(oddPick >> 8) % kOddTexts.size()];
            }
            all.push_back(design);
        }
    }
    return all;
}

// Quoting the field and doubling inner quotes keeps a text whole in the table: 1,5 stays one
// field, and "7" is written as """7""".
std::string csvField(const std::string& text) {
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + "\"";
}

// What one row of the sweep says, read from its TSV output.
struct SweepRow {
    std::vector<std::string> results; // empty: no result changes
    std::string boxes;                // joined by " | ", empty: none
};

// Runs on one field after the line has been split at tabs, so a restored tab or newline is not
// mistaken for a separator. A backslash before another character, or at the end, is copied
// unchanged.
std::string unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size() &&
            std::string("tnr").find(field[i + 1]) != std::string::npos) {
            text += field[i + 1] == 't' ? '\t' : field[i + 1] == 'n' ? '\n' : '\r';
            ++i;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On a row with the
// wrong number of fields the rows read so far come back, and the caller's size check then ends the
// test.
std::vector<SweepRow> sweep(const std::vector<Design>& all, const QString& folder) {
    const std::string table = (folder + "/designs.csv").toStdString();
    {
        // The enclosing block closes the file, and so flushes it, before the program is started.
        std::ofstream out(table, std::ios::binary);
        for (std::size_t k = 0; k < 17; ++k)
            out << (k ? "," : "") << vantrel::kInputQuantities[k].name;
        out << ",id\n";
        for (std::size_t d = 0; d < all.size(); ++d) {
            for (std::size_t k = 0; k < 17; ++k)
                out << (k ? "," : "") << csvField(all[d].texts[k]);
            out << "," << d << "\n";
        }
    }
    QProcess program;
    program.start(QStringLiteral(VANTREL_SWEEP_PROGRAM),
                  {QStringLiteral("--output-format=tsv"), QStringLiteral("--threads=4"),
                   QString::fromStdString(table)});
    EXPECT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QByteArray output = program.readAllStandardOutput();

    std::vector<SweepRow> rows;
    std::vector<std::string> lines;
    std::string line;
    for (const char c : output) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    for (std::size_t l = 1; l < lines.size(); ++l) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = lines[l].find('\t', start);
            // For the last field tab is npos, and the huge count then makes substr stop at the end
            // of the line.
            fields.push_back(unescaped(lines[l].substr(start, tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        // Seventeen inputs, the id, twelve results and the boxes make 31 fields. The return below
        // keeps the fixed indexes that follow in range.
        EXPECT_EQ(fields.size(), 17u + 1 + 12 + 1);
        if (fields.size() != 31)
            return rows;
        EXPECT_EQ(fields[17], std::to_string(rows.size())) << "input order";
        SweepRow row;
        // The eighth result decides for all twelve: when it is empty, row.results stays empty and
        // the test expects the labels to be left alone.
        const bool changed = fields[18 + 7] != "";
        if (changed)
            row.results.assign(fields.begin() + 18, fields.begin() + 30);
        row.boxes = fields[30] == "ok" ? "" : fields[30];
        rows.push_back(row);
    }
    return rows;
}

class WindowAgreement : public WindowTest {};

TEST_F(WindowAgreement, EveryLabelAndBoxAsTheSweepSays) {
    const std::vector<Design> all = designs();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::vector<SweepRow> swept = sweep(all, folder.path());
    ASSERT_EQ(swept.size(), all.size());

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    MessageBoxRecorder recorder;
    std::size_t agreeing = 0;
    std::size_t withResults = 0;
    std::size_t withBoxes = 0;
    for (std::size_t d = 0; d < all.size(); ++d) {
        for (std::size_t k = 0; k < 17; ++k)
            form->entryFields()[k]->setText(QString::fromStdString(all[d].texts[k]));
        // One window takes all the designs in turn, so a press that changes no result must leave
        // the labels of an earlier press standing, not blank ones.
        QStringList before;
        for (TLabel* label : form->resultLabels())
            before << label->text();
        // The recorder lives through the whole loop; the boxes from this index on belong to the
        // present design.
        const std::size_t boxesBefore = recorder.boxes().size();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

        std::string boxes;
        for (std::size_t b = boxesBefore; b < recorder.boxes().size(); ++b)
            boxes += (boxes.empty() ? "" : " | ") + recorder.boxes()[b].text.toStdString();
        QStringList labels;
        for (TLabel* label : form->resultLabels())
            labels << label->text();

        const SweepRow& row = swept[d];
        bool same = boxes == row.boxes;
        if (row.results.empty()) {
            same = same && labels == before;
        } else {
            for (std::size_t k = 0; k < 12; ++k)
                same = same && labels[static_cast<qsizetype>(k)].toStdString() == row.results[k];
        }
        EXPECT_TRUE(same) << "design " << d << ": window boxes '" << boxes << "', sweep '"
                          << row.boxes << "'; labels " << labels.join(' ').toStdString();
        agreeing += same;
        withResults += !row.results.empty();
        withBoxes += !row.boxes.empty();
    }
    std::cout << "window and vantrel-sweep agree on " << agreeing << " of " << all.size()
              << " designs (" << withResults << " with results, " << withBoxes << " with boxes)\n";
    RecordProperty("agreeing", static_cast<int>(agreeing));
    EXPECT_EQ(agreeing, all.size());
    // The families reach both kinds of outcome.
    EXPECT_GT(withResults, all.size() / 4);
    // In whole numbers 750 / 4 is 187, so at least 188 designs must bring boxes; the same bound
    // holds for results.
    EXPECT_GT(withBoxes, all.size() / 4);
}

} // namespace
