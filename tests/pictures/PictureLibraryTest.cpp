// The pictures as the program gets them: from its own resources, the glyphs
// transparent exactly where the stored file is white, the rest untouched.

#include "PictureAnalysis.h"
#include "ui/pictures/Pictures.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr QRgb white = qRgb(255, 255, 255);

void expectSamePixels(const QImage& served, const QImage& stored) {
    // Has to come first: the loop runs over the stored size and would otherwise read outside a
    // smaller served image.
    ASSERT_EQ(served.size(), stored.size());
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            ASSERT_EQ(describe(served.pixel(x, y)), describe(stored.pixel(x, y)))
                << "at " << x << "," << y;
}

TEST(PictureLibrary, CircuitDiagramIsTheStoredPictureOpaque) {
    const QImage served = circuitDiagram().toImage().convertToFormat(QImage::Format_ARGB32);
    // Asked of the pixmap itself, because the pixel comparison below leaves alpha out.
    EXPECT_FALSE(circuitDiagram().hasAlpha());
    expectSamePixels(served, storedPicture("circuit.png"));
}

struct GlyphSource {
    const char* file;
    // A function rather than a pixmap, because the parameter table is set up before main creates
    // the QGuiApplication and a QPixmap needs one. The test calls it when it runs.
    QPixmap (*load)();
};

void PrintTo(const GlyphSource& source, std::ostream* out) {
    *out << source.file;
}

class ServedGlyph : public ::testing::TestWithParam<GlyphSource> {};

TEST_P(ServedGlyph, TransparentExactlyWhereTheStoredPictureIsWhite) {
    const QImage stored = storedPicture(GetParam().file);
    const QImage served = GetParam().load().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(served.size(), stored.size());
    // The corner is checked by itself, so a glyph served with an opaque background is reported
    // there as well as by the scan.
    EXPECT_EQ(qAlpha(served.pixel(0, served.height() - 1)), 0) << "bottom-left pixel";
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x) {
            const QRgb want = stored.pixel(x, y), got = served.pixel(x, y);
            // Both directions are covered: white must have alpha 0, and any other colour must keep
            // its value with alpha 255. Only alpha is compared for white, as the colour under a
            // transparent pixel does not show.
            if (want == white) {
                ASSERT_EQ(qAlpha(got), 0) << "white shows at " << x << "," << y;
            } else {
                ASSERT_EQ(describe(got) + QString(" %1").arg(qAlpha(got)), describe(want) + " 255")
                    << "at " << x << "," << y;
            }
        }
}

// The test names come from the position in the list, since a file name with a dot is not a valid
// test name. Reordering or adding glyphs means changing the lambda too.
INSTANTIATE_TEST_SUITE_P(Glyphs, ServedGlyph,
                         ::testing::Values(GlyphSource{"calculate.png", calculateGlyph},
                                           GlyphSource{"exit.png", exitGlyph}),
                         [](const auto& info) { return info.index == 0 ? "Calculate" : "Exit"; });

TEST(PictureLibrary, ApplicationIconIsTheStoredPictureFullyOpaque) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    // Asks for the size by name, since pixmap(32, 32) could also be answered from a larger picture
    // scaled down.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    const QImage served = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    expectSamePixels(served, storedPicture("icon.png"));
}

} // namespace
