// Right-to-left letters and directional controls in an entry, through the
// real error box: the box's sentence reads left to right, its quote first and
// its full stop last, whatever the quoted entry holds.

#include "tests/support/gui/RealBoxAnswerer.h"
#include "tests/support/gui/WindowFixture.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace {

struct EntryRow {
    const char* name;
    QString text;
    friend void PrintTo(const EntryRow& row, std::ostream* out) { *out << row.name; }
};

// The characters that show: `text` without its invisible format characters
// (the directional marks, embeddings, overrides and isolates among them).
QString visible(const QString& text) {
    QString shown;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Format)
            shown += c;
    return shown;
}

// The ink of a picture of text: a pixel counts when it is dark.
class Ink {
public:
    explicit Ink(const QImage& picture) : picture_(picture.convertToFormat(QImage::Format_RGB32)) {}

    // Rows [top, bottom] of each line of text, from the top.
    std::vector<std::pair<int, int>> lines() const {
        std::vector<std::pair<int, int>> found;
        for (int y = 0; y < picture_.height(); ++y) {
            if (!rowHasInk(y))
                continue;
            if (!found.empty() && found.back().second == y - 1)
                found.back().second = y;
            else
                found.emplace_back(y, y);
        }
        return found;
    }

    // The rows the ink of the first glyph of a line takes from its left
    // (from its right with `fromRight`): the columns up to the first one
    // without ink.
    std::optional<std::pair<int, int>> endGlyphRows(std::pair<int, int> line,
                                                    bool fromRight) const {
        const int step = fromRight ? -1 : 1;
        int x = fromRight ? picture_.width() - 1 : 0;
        while (x >= 0 && x < picture_.width() && !columnHasInk(x, line))
            x += step;
        if (x < 0 || x >= picture_.width())
            return std::nullopt;
        int top = line.second;
        int bottom = line.first;
        for (; x >= 0 && x < picture_.width() && columnHasInk(x, line); x += step)
            for (int y = line.first; y <= line.second; ++y)
                if (dark(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair{top, bottom};
    }

private:
    bool dark(int x, int y) const { return qGray(picture_.pixel(x, y)) < 128; }
    bool rowHasInk(int y) const {
        for (int x = 0; x < picture_.width(); ++x)
            if (dark(x, y))
                return true;
        return false;
    }
    bool columnHasInk(int x, std::pair<int, int> line) const {
        for (int y = line.first; y <= line.second; ++y)
            if (dark(x, y))
                return true;
        return false;
    }

    QImage picture_;
};

class RightToLeftEntry : public WindowTest, public ::testing::WithParamInterface<EntryRow> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        showActive();
    }
};

TEST_P(RightToLeftEntry, BoxReadsLeftToRightFromQuoteToFullStop) {
    const QString text = GetParam().text;
    const QString message = "'" + text + "' is not a valid floating point value.";
    QImage picture;
    RealBoxAnswerer answerer;
    answerer.whileShown = [&picture](QMessageBox&, QLabel& label) {
        picture = label.grab().toImage();
    };
    form->Edit1->setText(text);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

    ASSERT_EQ(answerer.boxes().size(), 1u);
    const ShownBox& box = answerer.boxes().front();
    EXPECT_EQ(box.labelFormat, Qt::PlainText);
    // Every character that shows, in the order typed.
    EXPECT_EQ(visible(box.labelText), visible(message));
    EXPECT_EQ(form->Edit1->text(), text);

    // On the screen: the quote at the left end of the first line (ink above
    // the middle of the line only), the full stop at the right end of the
    // last (ink below it only). A sentence turned round has them swapped.
    ASSERT_FALSE(picture.isNull());
    const Ink ink(picture);
    const auto lines = ink.lines();
    ASSERT_FALSE(lines.empty()) << "no text in the box";
    const auto middle = [](std::pair<int, int> line) { return (line.first + line.second) / 2; };
    const auto first = ink.endGlyphRows(lines.front(), false);
    ASSERT_TRUE(first.has_value());
    EXPECT_LT(first->second, middle(lines.front()))
        << "the first line starts with ink in rows " << first->first << ".." << first->second
        << " of " << lines.front().first << ".." << lines.front().second << ", not a quote";
    const auto last = ink.endGlyphRows(lines.back(), true);
    ASSERT_TRUE(last.has_value());
    EXPECT_GT(last->first, middle(lines.back()))
        << "the last line ends with ink in rows " << last->first << ".." << last->second << " of "
        << lines.back().first << ".." << lines.back().second << ", not a full stop";
}

INSTANTIATE_TEST_SUITE_P(
    Pasted, RightToLeftEntry,
    ::testing::Values(
        EntryRow{"LatinForComparison", QStringLiteral("abc")},
        EntryRow{"HebrewAndDigit", QString::fromUtf16(u"\u05D0\u05D1 1")},
        EntryRow{"LeadingRightToLeftMark", QString::fromUtf16(u"\u200F1.5")},
        EntryRow{"ArabicWord", QString::fromUtf16(u"\u0627\u0644\u0639\u062F\u062F")},
        EntryRow{"ArabicLetterMarkFirst", QString::fromUtf16(u"\u061C12")},
        EntryRow{"LatinThenHebrew", QString::fromUtf16(u"12 V \u05D0\u05D1")},
        EntryRow{"HebrewThenLatin", QString::fromUtf16(u"\u05D0\u05D1 12 V")},
        EntryRow{"RightToLeftOverride", QString::fromUtf16(u"\u202Eabc")},
        EntryRow{"RightToLeftEmbedding", QString::fromUtf16(u"\u202B\u05D0\u05D1 abc")},
        EntryRow{"LeftToRightOverrideOfHebrew", QString::fromUtf16(u"\u202D\u05D0\u05D1")},
        EntryRow{"UnclosedRightToLeftIsolate", QString::fromUtf16(u"\u2067abc")},
        EntryRow{"LeftToRightIsolateThenHebrew", QString::fromUtf16(u"\u2066\u2069 \u05D0")},
        EntryRow{"StrayPopsThenHebrew", QString::fromUtf16(u"\u2069\u202C\u05D0\u05D1")},
        EntryRow{"TabAndRightToLeftMark", QString::fromUtf16(u"\t\u200F\u05D0")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
