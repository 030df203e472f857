// A caption shaped once must measure and draw exactly as Qt's own text
// calls do, or the window's labels would change size or pixels.

#include "ui/WindowFonts.h"
#include "ui/widgets/TLabel.h"
#include "ui/widgets/TextLine.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

// Compares ShapedLine and TLabel with Qt's own drawing, pixel by pixel. Each pairing of the fonts
// and texts in the tables is shaped once, measured against QFontMetrics, then painted into boxes
// of several sizes beside QPainter::drawText. Further tests pin down which texts drawsAsIs()
// accepts, and hold a whole TLabel against a QLabel set up to look the same.
QFont boldWindowFont() {
    QFont font = windowFont();
    font.setBold(true);
    return font;
}

QFont italicFont() {
    QFont font = windowFont();
    font.setItalic(true);
    return font;
}

// Holds a function instead of a QFont, so that a font is made only when the test runs and not
// while globals are set up, before main() has created the application.
struct FontCase {
    const char* name;
    QFont (*font)();
};

const FontCase kFonts[] = {
    {"window", windowFont}, {"bold", boldWindowFont}, {"result", resultFont},
    {"banner", bannerFont}, {"italic", italicFont},
};

// Kerned pairs, overhanging and descending glyphs, digits and signs.
const char* const kTexts[] = {
    "X", "Vcc, V", "AVATAR To Wy", "Ib/Ic max", "fj{|}", "0.0025 x 10^-3 T", "W", "j",
};

// Both sides of a comparison go through here, so canvas, background and pen are the same and a
// difference can only come from the text drawing.
QImage drawn(const QSize& size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(20, 40, 160));
    paint(painter);
    return image;
}

TEST(ShapedLine, MeasuresAndDrawsAsQtDoes) {
    for (const FontCase& font : kFonts)
        for (const char* text : kTexts) {
            SCOPED_TRACE(std::string(font.name) + " \"" + text + "\"");
            const QString caption = QString::fromLatin1(text);
            ShapedLine line;
            line.shape(caption, font.font(), nullptr);
            const int width = QFontMetrics(font.font()).horizontalAdvance(caption);
            // Stops here on a mismatch, since the boxes below are derived from this width.
            ASSERT_EQ(line.width(), width);
            // Where the text fits and where it is clipped, on odd and even
            // heights, off the image's origin.
            for (const QSize box : {QSize(width, 13), QSize(width, 14), QSize(width + 3, 23),
                                    QSize(width - 2, 8), QSize(1, 5)}) {
                SCOPED_TRACE(
                    QStringLiteral("%1x%2").arg(box.width()).arg(box.height()).toStdString());
                // The offset catches a draw that ignores the rectangle's origin. The largest box,
                // width + 3 by 23, still leaves 6 columns and 5 rows of the canvas free, so ink
                // spilling past it would show.
                const QRect rect(QPoint(3, 4), box);
                const auto want = drawn(QSize(width + 12, 32), [&](QPainter& painter) {
                    painter.setFont(font.font());
                    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
                                     caption);
                });
                const auto got = drawn(QSize(width + 12, 32),
                                       [&](QPainter& painter) { line.draw(painter, rect); });
                ASSERT_TRUE(got == want);
            }
        }
}

TEST(ShapedLine, TextsThatDrawTextRewritesAreLeftToIt) {
    const struct {
        const char* text;
        bool asIs;
    } cases[] = {
        {"Vcc, V", true}, {"", false},     {"R&D", false},   {"a\tb", false},
        {"a\nb", false},  {"a\rb", false}, {"tail ", false}, {" lead", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShapedLine::drawsAsIs(QString::fromLatin1(c.text)), c.asIs) << c.text;
    // Hebrew letters, which run from right to left.
    EXPECT_FALSE(ShapedLine::drawsAsIs(QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd")));
    // Qt reads U+009C as a separator between longer and shorter variants of one text.
    EXPECT_FALSE(ShapedLine::drawsAsIs(QStringLiteral("a") + QChar(0x9c) + QStringLiteral("b")));
}

// The label's own painting against QLabel's, with the label's colours.
TEST(ShapedLine, ACaptionLooksAsAPlainLabelWithTheSameText) {
    // drawsAsIs() accepts the first text and refuses the other two, for the ampersand and the line
    // break.
    const QString texts[] = {QStringLiteral("Ib/Ic max"), QStringLiteral("R&D"),
                             QStringLiteral("two\nlines")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TLabel caption;
        caption.setFont(bannerFont());
        QPalette palette = caption.palette();
        // Without a colour group, setColor() sets the active, inactive and disabled groups alike,
        // so these colours also hold for the disabled comparison at the end.
        palette.setColor(QPalette::WindowText, QColor(200, 30, 30));
        palette.setColor(QPalette::Window, QColor(240, 240, 200));
        caption.setPalette(palette);
        caption.setText(text);
        QLabel plain;
        plain.setFont(bannerFont());
        plain.setPalette(palette);
        // A plain QLabel doesn't fill its background by itself; without this the Window colour set
        // above would be missing from its picture.
        plain.setAutoFillBackground(true);
        plain.setTextFormat(Qt::PlainText);
        plain.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        plain.setText(text);
        // The caption's size is never set here, so the plain label takes over whatever size the
        // caption has; images of different sizes would compare unequal.
        plain.resize(caption.size());
        // Guards against two nearly empty pictures matching.
        ASSERT_GT(caption.width(), 1);
        EXPECT_TRUE(caption.grab().toImage() == plain.grab().toImage());
        caption.setEnabled(false);
        plain.setEnabled(false);
        EXPECT_TRUE(caption.grab().toImage() == plain.grab().toImage()) << "disabled";
    }
}

} // namespace
