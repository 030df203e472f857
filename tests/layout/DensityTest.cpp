// The window on a screen of twice the density (run with QT_SCALE_FACTOR=2):
// every control keeps its place and size in proportion.

#include "tests/support/gui/WindowFixture.h"
#include "ui/widgets/ControlColor.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Grabs the shown form as an image in device pixels and checks its size and single pixels against
// widget geometry, which Qt gives in logical pixels. The fixture's shoot() supplies the image, and
// the tests multiply logical coordinates by scale before reading colours through at(). Each test
// asserts the form's pixel ratio first, so a run at another density stops before it compares
// anything.
constexpr int scale = 2;

QColor at(const QImage& shot, int x, int y) {
    return shot.pixelColor(x, y);
}

class DoubleDensity : public WindowTest {
protected:
    QImage shoot() {
        form->show();
        // Only an EXPECT can stand here: gtest's ASSERT macros return void, and this function
        // returns an image.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form->grab().toImage();
    }
};

TEST_F(DoubleDensity, RunsAtTwiceTheDensity) {
    const QImage shot = shoot();
    ASSERT_EQ(form->devicePixelRatio(), scale) << "run with QT_SCALE_FACTOR=2";
    EXPECT_EQ(shot.size(), QSize(741, 501) * scale);
    EXPECT_EQ(form->size(), QSize(741, 501));
}

TEST_F(DoubleDensity, EveryStripCoversTwiceItsRectangle) {
    const QImage shot = shoot();
    ASSERT_EQ(form->devicePixelRatio(), scale);
    std::vector<TLabel*> strips;
    for (QObject* child : form->children())
        if (auto* label = qobject_cast<TLabel*>(child))
            strips.push_back(label);
    // The exact count keeps the loop below from passing on an empty or shortened list.
    ASSERT_EQ(strips.size(), 41u);
    for (TLabel* label : strips) {
        const QRect r = label->geometry();
        const QColor color = controlColor(label);
        // Corner and size are scaled separately because QRect::right() is left + width - 1. A
        // strip at x 10, 5 wide, becomes 20 to 29; doubling its right() of 14 would give 28 and
        // miss the last column.
        const QRect device(r.topLeft() * scale, r.size() * scale);
        SCOPED_TRACE(label->accessibleName().isEmpty() ? label->text().toStdString()
                                                       : label->accessibleName().toStdString());
        // The corners of the strip, inside and just outside.
        EXPECT_EQ(at(shot, device.left(), device.top()), color);
        EXPECT_EQ(at(shot, device.right(), device.top()), color);
        EXPECT_EQ(at(shot, device.left(), device.bottom()), color);
        EXPECT_EQ(at(shot, device.right(), device.bottom()), color);
        // A strip in the form's own colour has no visible edge to test.
        if (color != controlColor(form)) {
            EXPECT_EQ(at(shot, device.right() + 1, device.top()), controlColor(form));
        }
    }
}

TEST_F(DoubleDensity, FieldsAndBannerScaleWithTheWindow) {
    const QImage shot = shoot();
    ASSERT_EQ(form->devicePixelRatio(), scale);
    const QColor infoBk = QApplication::palette().color(QPalette::ToolTipBase);
    for (TEdit* edit : form->entryFields()) {
        const QRect r = edit->geometry();
        // Right of the text, inside the border.
        EXPECT_EQ(at(shot, (r.right() - 4) * scale, (r.center().y()) * scale), infoBk);
        // With right() at 99 the field ends at device column 199, and this reads 201, the second
        // column outside it.
        EXPECT_NE(at(shot, (r.right() + 1) * scale + 1, r.center().y() * scale), infoBk);
    }
    const QRect banner = form->StaticText1->geometry();
    EXPECT_EQ(at(shot, (banner.left() + 4) * scale, (banner.bottom() - 4) * scale),
              QColor(255, 0, 0));
    EXPECT_EQ(at(shot, (banner.right() - 4) * scale, (banner.top() + 4) * scale),
              QColor(255, 0, 0));
    EXPECT_EQ(at(shot, (banner.right() + 2) * scale, (banner.top() + 4) * scale),
              controlColor(form));
}

TEST_F(DoubleDensity, PictureKeepsItsNaturalPixels) {
    QImage dots(30, 20, QImage::Format_RGB32);
    dots.fill(Qt::white);
    form->Image1->setPicture(QPixmap::fromImage(dots));
    const QImage shot = shoot();
    ASSERT_EQ(form->devicePixelRatio(), scale);
    const QPoint origin = form->Image1->pos() * scale;
    EXPECT_EQ(at(shot, origin.x(), origin.y()), QColor(Qt::white));
    // The last of the picture's 30 by 20 pixels, counted in device pixels. Were it scaled with the
    // window it would cover 60 by 40, and the two probes below would find white.
    EXPECT_EQ(at(shot, origin.x() + 29, origin.y() + 19), QColor(Qt::white));
    EXPECT_EQ(at(shot, origin.x() + 30, origin.y() + 5), controlColor(form));
    EXPECT_EQ(at(shot, origin.x() + 5, origin.y() + 20), controlColor(form));
}

} // namespace
