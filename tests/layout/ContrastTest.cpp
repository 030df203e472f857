// Text on the window's fixed colours stays readable on every palette: each
// caption, result and entry, measured on the window's own pixels, stands at
// 4.5:1 or better against its background (WCAG 2).

#include "tests/support/ExampleDesigns.h"
#include "tests/support/gui/WindowFixture.h"
#include "ui/widgets/ControlColor.h"

#include <QImage>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

double luminance(const QColor& color) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// KDE's Breeze Dark, as its colour scheme gives it.
QPalette breezeDark() {
    const QColor window(49, 54, 59), view(35, 38, 41), text(239, 240, 241);
    QPalette dark(QColor(49, 54, 59), window);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, view);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::ToolTipBase, window);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::Highlight, QColor(61, 174, 233));
        dark.setColor(group, QPalette::HighlightedText, text);
    }
    return dark;
}

struct Scheme {
    const char* name;
    bool darkAtStart; // the window is built under the dark palette
    bool darkLater;   // the desktop turns dark while the window is open
    friend void PrintTo(const Scheme& scheme, std::ostream* out) { *out << scheme.name; }
};

class Contrast : public WindowTest, public ::testing::WithParamInterface<Scheme> {
protected:
    void SetUp() override {
        platform_ = QApplication::palette();
        if (GetParam().darkAtStart)
            QApplication::setPalette(breezeDark());
        WindowTest::SetUp();
        if (GetParam().darkLater) {
            QApplication::setPalette(breezeDark());
            // The window hears of it through the event loop.
            QCoreApplication::processEvents();
        }
    }
    void TearDown() override {
        WindowTest::TearDown();
        QApplication::setPalette(platform_);
    }

private:
    QPalette platform_;
};

// The colour of the text in `area` of `shot`: the pixel that stands out most
// from `background`, a glyph's fully covered core.
QColor textColour(const QImage& shot, const QRect& area, const QColor& background) {
    QColor found = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrast(shot.pixelColor(x, y), background) > contrast(found, background))
                found = shot.pixelColor(x, y);
    return found;
}

TEST_P(Contrast, EveryCaptionResultAndEntryReadsAtFourAndAHalfToOne) {
    enter(vantrel::test::kExample1);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(form->L1->text(), "12.00");
    const QImage shot = form->grab().toImage();

    int measured = 0;
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QRect area = control->geometry();
        QColor background;
        if (qobject_cast<TLabel*>(control)) {
            background = shot.pixelColor(area.topLeft());
        } else if (qobject_cast<TEdit*>(control)) {
            // Inside the sunken border; the text stands at the left.
            area.adjust(3, 3, -3, -3);
            background = shot.pixelColor(area.right(), area.center().y());
        } else {
            continue;
        }
        const QColor text = textColour(shot, area, background);
        const double ratio = contrast(text, background);
        EXPECT_GE(ratio, 4.5) << control->objectName().toStdString() << ": text "
                              << text.name().toStdString() << " on "
                              << background.name().toStdString();
        ++measured;
    }
    EXPECT_EQ(measured, 17 + 29 + 12) << "entries, captions with the two X, results";
}

// The entries' background is the desktop's tooltip colour in force.
TEST_P(Contrast, EntriesFollowTheSystemColours) {
    const QColor infoBk = QApplication::palette().color(QPalette::ToolTipBase);
    for (TEdit* edit : form->entryFields())
        EXPECT_EQ(edit->palette().color(QPalette::Base), infoBk)
            << edit->objectName().toStdString();
}

// On the platform's default palette the text is the design's window text.
TEST_F(WindowTest, TextKeepsTheWindowTextColourOfTheDefaultPalette) {
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    ASSERT_EQ(windowText, QColor(0, 0, 0));
    for (TLabel* label : form->findChildren<TLabel*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(label->palette().color(QPalette::WindowText), windowText)
            << label->objectName().toStdString();
    for (TEdit* edit : form->entryFields()) {
        EXPECT_EQ(edit->palette().color(QPalette::Text), windowText);
        EXPECT_EQ(edit->palette().color(QPalette::Base),
                  QApplication::palette().color(QPalette::ToolTipBase));
    }
}

// The window's own rule, which looks 8-bit channels up, is the formula above
// bit for bit: every value of each channel, and colours finer than 8 bits.
TEST(ContrastRatio, IsTheWcagFormulaForEveryChannelValue) {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    for (int value = 0; value < 256; ++value) {
        for (const QColor& color :
             {QColor(value, 0, 0), QColor(0, value, 0), QColor(0, 0, value)}) {
            EXPECT_EQ(contrastRatio(color, black), contrast(color, black)) << value;
            EXPECT_EQ(contrastRatio(white, color), contrast(white, color)) << value;
        }
    }
    for (const QColor& fine :
         {QColor::fromRgba64(0x1234, 0x8765, 0xfedc), QColor::fromRgba64(0x0101, 0x0102, 0xfeff)})
        EXPECT_EQ(contrastRatio(fine, black), contrast(fine, black));
}

INSTANTIATE_TEST_SUITE_P(Palettes, Contrast,
                         ::testing::Values(Scheme{"Default", false, false},
                                           Scheme{"BreezeDark", true, false},
                                           Scheme{"BreezeDarkChosenWhileOpen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
