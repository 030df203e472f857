// Reading the first line of a message box's text from its pixels: the
// line's rows, its end glyphs, and whether it reads left to right.

#include "BoxText.h"

#include <gtest/gtest.h>

#include <QRect>

#include <initializer_list>
#include <ostream>

namespace {

constexpr QRgb paper = qRgb(240, 240, 240), ink = qRgb(40, 40, 40), red = qRgb(220, 30, 30),
               blue = qRgb(20, 40, 200);

// A 200 x 60 box: the red stop icon at 4..19 x 10..25, then the given
// rectangles of colour.
struct Mark {
    QRect where;
    QRgb colour;
};
QImage box(std::initializer_list<Mark> marks) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(paper);
    for (int y = 10; y < 26; ++y)
        for (int x = 4; x < 20; ++x)
            image.setPixel(x, y, red);
    for (const Mark& m : marks)
        for (int y = m.where.top(); y <= m.where.bottom(); ++y)
            for (int x = m.where.left(); x <= m.where.right(); ++x)
                image.setPixel(x, y, m.colour);
    return image;
}

// Glyphs of a line of rows 12..24: a quote high in it, a letter filling it,
// a full stop low in it.
const QRect quoteAt40(40, 12, 3, 4), letterAt60(60, 12, 8, 13), stopAt90(90, 22, 2, 3),
    quoteAt90(90, 12, 3, 4), stopAt40(40, 22, 2, 3);

struct LineRow {
    const char* name;
    QImage picture;
    bool found;
    TextLine expected;
    bool leftToRight;
};
void PrintTo(const LineRow& row, std::ostream* out) {
    *out << row.name;
}

class FirstTextLine : public ::testing::TestWithParam<LineRow> {};

TEST_P(FirstTextLine, FindsTheLineItsEndsAndItsDirection) {
    const LineRow& row = GetParam();
    const std::optional<TextLine> line = firstTextLine(row.picture);
    ASSERT_EQ(line.has_value(), row.found);
    if (!line)
        return;
    EXPECT_EQ(line->top, row.expected.top);
    EXPECT_EQ(line->bottom, row.expected.bottom);
    EXPECT_EQ(line->first.x, row.expected.first.x);
    EXPECT_EQ(line->first.top, row.expected.first.top);
    EXPECT_EQ(line->first.bottom, row.expected.first.bottom);
    EXPECT_EQ(line->last.x, row.expected.last.x);
    EXPECT_EQ(line->last.top, row.expected.last.top);
    EXPECT_EQ(line->last.bottom, row.expected.last.bottom);
    EXPECT_EQ(readsLeftToRight(*line), row.leftToRight) << describe(*line).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MessageBox, FirstTextLine,
    ::testing::Values(
        LineRow{"QuoteFirstStopLast",
                box({{quoteAt40, ink}, {letterAt60, ink}, {stopAt90, ink}}),
                true,
                {12, 24, {12, 15, 40}, {22, 24, 91}},
                true},
        LineRow{"StopFirstQuoteLast",
                box({{stopAt40, ink}, {letterAt60, ink}, {quoteAt90, ink}}),
                true,
                {12, 24, {22, 24, 40}, {12, 15, 92}},
                false},
        // A glyph's columns run on until a column without ink: a quote
        // touching the letter is read with it.
        LineRow{"GlyphsTouching",
                box({{QRect(52, 12, 8, 4), ink}, {letterAt60, ink}, {stopAt90, ink}}),
                true,
                {12, 24, {12, 24, 52}, {22, 24, 91}},
                false},
        // Dark pixels on the icon and just right of it are its own drawing.
        LineRow{
            "InkOnTheIconLeftOut",
            box({{QRect(8, 2, 14, 3), ink}, {quoteAt40, ink}, {letterAt60, ink}, {stopAt90, ink}}),
            true,
            {12, 24, {12, 15, 40}, {22, 24, 91}},
            true},
        // Only the first line from the top counts.
        LineRow{"SecondLineLeftOut",
                box({{quoteAt40, ink},
                     {letterAt60, ink},
                     {stopAt90, ink},
                     {QRect(30, 40, 150, 8), ink}}),
                true,
                {12, 24, {12, 15, 40}, {22, 24, 91}},
                true},
        LineRow{"ColouredMarksAreNotText", box({{letterAt60, blue}}), false, {}, false},
        LineRow{"NoText", box({}), false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstTextLine, DescribesTheLineAsTheShellTestsPrintIt) {
    const std::optional<TextLine> line =
        firstTextLine(box({{quoteAt40, ink}, {letterAt60, ink}, {stopAt90, ink}}));
    ASSERT_TRUE(line);
    EXPECT_EQ(describe(*line).toStdString(),
              "line rows 12..24; first glyph rows 12..15 at x 40; last glyph rows 22..24 at x "
              "91; in order");
}

} // namespace
