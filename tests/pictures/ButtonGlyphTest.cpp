// The two button glyphs: the ellipse, the word across it, and the white
// around it that the button makes transparent.

#include "PictureAnalysis.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);

// Both corners belong to the rectangle: span(3, 4, 139, 38) is 137 by 35 pixels.
QRect span(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

struct GlyphLayout {
    const char* file;
    QRect ellipse;
    QRgb fill, ink;
    // The last row above any underline, the box the letters fill, and one
    // tall stroke drawn in pure ink.
    int lastWordRow;
    QRect word, tallStroke;
};

void PrintTo(const GlyphLayout& glyph, std::ostream* out) {
    *out << glyph.file;
}

class ButtonGlyph : public ::testing::TestWithParam<GlyphLayout> {
protected:
    // Loaded anew for each test; gtest sets the parameter before it builds the fixture, so
    // GetParam() works here.
    QImage image = storedPicture(GetParam().file);
};

TEST_P(ButtonGlyph, EllipseFillsItsBoxWithAOnePixelBlackOutline) {
    const GlyphLayout& glyph = GetParam();
    // Equality also rules out stray marks: a single coloured pixel outside the ellipse would widen
    // the bounds.
    EXPECT_EQ(boundsOf(image, [](QRgb c) { return c != white; }), glyph.ellipse);
    const QRect& e = glyph.ellipse;
    const QPoint middle = e.center();
    // The outermost pixel in the middle of each side and the step towards the centre. For
    // calculate.png the left side checks (3, 21) for black and (4, 21) for the fill.
    const struct {
        QPoint edge, inward;
    } sides[] = {{{e.left(), middle.y()}, {1, 0}},
                 {{e.right(), middle.y()}, {-1, 0}},
                 {{middle.x(), e.top()}, {0, 1}},
                 {{middle.x(), e.bottom()}, {0, -1}}};
    for (const auto& side : sides) {
        EXPECT_EQ(image.pixel(side.edge), black) << side.edge.x() << "," << side.edge.y();
        EXPECT_EQ(image.pixel(side.edge + side.inward), glyph.fill)
            << side.edge.x() << "," << side.edge.y();
    }
}

TEST_P(ButtonGlyph, NoWhiteInsideTheEllipse) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (insideEllipse(GetParam().ellipse, x, y)) {
                ASSERT_NE(image.pixel(x, y), white) << "at " << x << "," << y;
            }
}

TEST_P(ButtonGlyph, EveryWhitePixelConnectsToTheBorder) {
    EXPECT_EQ(image.pixel(0, image.height() - 1), white) << "bottom-left pixel";
    // White shut in by other colours, such as the inside of a letter, would be counted here.
    EXPECT_EQ(unreachableFromBorder(image, white), 0);
}

TEST_P(ButtonGlyph, WordStandsInItsBox) {
    const GlyphLayout& glyph = GetParam();
    // Letters are whatever differs from the fill well inside the outline.
    const QRect clear = glyph.ellipse.adjusted(2, 2, -2, -2);
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel. The loop stops
    // at lastWordRow because the underline of exit.png, on row 30, would otherwise stretch the
    // box.
    QRect letters;
    for (int y = clear.top(); y <= glyph.lastWordRow; ++y)
        for (int x = clear.left(); x <= clear.right(); ++x)
            if (insideEllipse(clear, x, y) && image.pixel(x, y) != glyph.fill)
                letters |= QRect(x, y, 1, 1);
    EXPECT_EQ(letters, glyph.word);
    // The stroke is as tall as the word's box, so it pins the ink colour over the full height of a
    // letter.
    const QRect& stroke = glyph.tallStroke;
    for (int y = stroke.top(); y <= stroke.bottom(); ++y)
        for (int x = stroke.left(); x <= stroke.right(); ++x)
            ASSERT_EQ(describe(image.pixel(x, y)), describe(glyph.ink)) << x << "," << y;
}

// The names go by position: a third row would also be called Exit, and gtest refuses duplicate
// names.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, ButtonGlyph,
    ::testing::Values(GlyphLayout{"calculate.png", span(3, 4, 139, 38), qRgb(51, 102, 255),
                                  qRgb(255, 0, 0), 41, span(26, 12, 115, 27), span(50, 12, 51, 27)},
                      GlyphLayout{"exit.png", span(4, 4, 113, 39), qRgb(255, 204, 0), black, 29,
                                  span(34, 13, 85, 28), span(48, 13, 50, 28)}),
    [](const auto& info) { return info.index == 0 ? "Calculate" : "Exit"; });

TEST(ExitGlyph, WordUnderlinedBelowOneBlankRow) {
    const QImage image = storedPicture("exit.png");
    const QRgb gold = qRgb(255, 204, 0);
    // The letters end at row 28, so row 29 is the blank one and the line is row 30 alone.
    for (int x = 33; x <= 84; ++x) {
        EXPECT_EQ(image.pixel(x, 30), black) << x;
        EXPECT_EQ(image.pixel(x, 29), gold) << x;
        EXPECT_EQ(image.pixel(x, 31), gold) << x;
    }
    // Gold at both ends fixes the underline at exactly 52 pixels, columns 33 to 84.
    EXPECT_EQ(image.pixel(32, 30), gold);
    EXPECT_EQ(image.pixel(85, 30), gold);
}

} // namespace
