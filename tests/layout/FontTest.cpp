// The window's face as the program resolves it, wherever it came from: the
// same face as the built-in copy, and line heights that agree with the face's
// own figures at every size.

#include "ui/ConverterUnit.h"
#include "ui/WindowFonts.h"
#include "ui/widgets/TextLine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QToolTip>
#include <QtEndian>

#include <cmath>
#include <utility>

namespace {

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

QRawFont builtInCopy(bool bold) {
    QFile file(bold ? QStringLiteral(":/fonts/FreeSansBold.ttf")
                    : QStringLiteral(":/fonts/FreeSans.ttf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QRawFont(file.readAll(), 11);
}

// The height the window was designed with, read from the face's tables.
int measuredLineHeight(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    EXPECT_GE(os2.size(), 78) << font.key().toStdString();
    if (os2.size() < 78)
        return -1;
    const auto* bytes = reinterpret_cast<const uchar*>(os2.constData());
    const double scale = raw.pixelSize() / raw.unitsPerEm();
    return static_cast<int>(std::lround(qFromBigEndian<quint16>(bytes + 74) * scale) +
                            std::lround(qFromBigEndian<quint16>(bytes + 76) * scale));
}

struct WindowFontCase {
    const char* name;
    QFont (*font)();
    bool bold;
};

const WindowFontCase kWindowFonts[] = {
    {"window", windowFont, false},
    {"window bold", [] { return bold(windowFont()); }, true},
    {"result", resultFont, false},
    {"banner", bannerFont, false},
};

TEST(WindowFace, EachFontResolvesToTheBuiltInFace) {
    for (const WindowFontCase& c : kWindowFonts) {
        SCOPED_TRACE(c.name);
        const QFont font = c.font();
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QStringLiteral("FreeSans"));
        EXPECT_EQ(info.bold(), c.bold);
        // The same file as the built-in copy: its header carries the
        // revision and the dates of the build, its OS/2 table the metrics.
        const QRawFont resolved = QRawFont::fromFont(font);
        const QRawFont copy = builtInCopy(c.bold);
        for (const char* table : {"head", "OS/2", "hhea"}) {
            EXPECT_FALSE(copy.fontTable(table).isEmpty()) << table;
            EXPECT_EQ(resolved.fontTable(table), copy.fontTable(table)) << table;
        }
    }
}

int measuredBlank(const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(QStringLiteral(" "));
}

TEST(WindowFace, ItsFiguresAgreeWithTheFaceAtEverySize) {
    for (const bool isBold : {false, true})
        for (int pixels = 1; pixels <= 120; ++pixels) {
            QFont font(windowFaceFamily());
            font.setPixelSize(pixels);
            font.setBold(isBold);
            SCOPED_TRACE(font.key().toStdString());
            EXPECT_EQ(textLineHeight(font), measuredLineHeight(font));
            EXPECT_EQ(blankWidth(font), measuredBlank(font));
        }
    // The window was laid out for these: caption lines 13 high, results 16,
    // an empty result a sliver 3 wide.
    EXPECT_EQ(textLineHeight(windowFont()), 13);
    EXPECT_EQ(textLineHeight(resultFont()), 16);
    EXPECT_EQ(blankWidth(resultFont()), 3);
}

TEST(WindowFace, OtherFontsAreMeasured) {
    for (int pixels = 1; pixels <= 120; ++pixels) {
        QFont platform = QApplication::font();
        platform.setPixelSize(pixels);
        SCOPED_TRACE(platform.key().toStdString());
        EXPECT_EQ(textLineHeight(platform), measuredLineHeight(platform));
        EXPECT_EQ(blankWidth(platform), measuredBlank(platform));
    }
    QFont inPoints(windowFaceFamily());
    inPoints.setPointSizeF(10.5);
    QFont letterSpaced = resultFont();
    letterSpaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QFont wordSpaced = resultFont();
    wordSpaced.setWordSpacing(4);
    QFont stretched = resultFont();
    stretched.setStretch(QFont::Expanded);
    const std::pair<const char*, QFont> fonts[] = {
        {"in points", inPoints},         {"bold in points", bold(inPoints)},
        {"letter-spaced", letterSpaced}, {"word-spaced", wordSpaced},
        {"stretched", stretched},
    };
    for (const auto& [name, font] : fonts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textLineHeight(font), measuredLineHeight(font));
        EXPECT_EQ(blankWidth(font), measuredBlank(font));
    }
}

TEST(WindowFace, BuildingTheWindowLeavesTheApplicationsFontAlone) {
    const QFont platform = QApplication::font();
    ASSERT_NE(platform, windowFont());
    {
        TForm1 window;
        for (TEdit* entry : window.entryFields())
            EXPECT_EQ(entry->font(), windowFont());
    }
    // Tooltips and boxes take the application's font.
    EXPECT_EQ(QApplication::font(), platform);
    EXPECT_EQ(QToolTip::font(), platform);
}

} // namespace
