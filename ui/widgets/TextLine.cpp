#include "ui/widgets/TextLine.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

#include <cmath>

namespace {

// In font units: the ascent and descent for Windows, the em, the blank's
// advance.
struct FaceFigures {
    double ascent;
    double descent;
    double unitsPerEm;
    double blank;
};

// The window's face: fixed data, so it is not read from the face's tables,
// nor its blank measured, at every start.
constexpr struct {
    const char* family;
    int weight;
    FaceFigures figures;
} kKnownFaces[] = {
    {"FreeSans", QFont::Normal, {900, 300, 1000, 250}},
    {"FreeSans", QFont::Bold, {900, 300, 1000, 278}},
};

// The figures hold for whole pixel sizes of the upright face without
// spacing, stretching or hinting of its own.
const FaceFigures* knownFigures(const QFont& font) {
    constexpr uint ownMetrics = QFont::StretchResolved | QFont::LetterSpacingResolved |
                                QFont::WordSpacingResolved | QFont::HintingPreferenceResolved;
    if (font.pixelSize() <= 0 || font.style() != QFont::StyleNormal ||
        (font.resolveMask() & ownMetrics) != 0)
        return nullptr;
    for (const auto& face : kKnownFaces)
        if (font.weight() == face.weight && font.family() == QLatin1String(face.family))
            return &face.figures;
    return nullptr;
}

int lineHeight(double ascent, double descent, double unitsPerEm, double pixelSize) {
    const double scale = pixelSize / unitsPerEm;
    return static_cast<int>(std::lround(ascent * scale) + std::lround(descent * scale));
}

int measure(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    // usWinAscent and usWinDescent: two unsigned 16-bit values at offset 74.
    constexpr int winAscentOffset = 74;
    if (!raw.isValid() || os2.size() < winAscentOffset + 4 || raw.unitsPerEm() <= 0)
        return QFontMetrics(font).height();
    const auto* bytes = reinterpret_cast<const uchar*>(os2.constData());
    return lineHeight(qFromBigEndian<quint16>(bytes + winAscentOffset),
                      qFromBigEndian<quint16>(bytes + winAscentOffset + 2), raw.unitsPerEm(),
                      raw.pixelSize());
}

} // namespace

int textLineHeight(const QFont& font) {
    if (const FaceFigures* face = knownFigures(font))
        return lineHeight(face->ascent, face->descent, face->unitsPerEm, font.pixelSize());
    static QHash<QString, int> cache;
    const QString key = font.key();
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const int height = measure(font);
    cache.insert(key, height);
    return height;
}

int blankWidth(const QFont& font) {
    if (const FaceFigures* face = knownFigures(font)) {
        const double advance = face->blank * font.pixelSize() / face->unitsPerEm;
        // Near a half pixel the rounding is the rasteriser's fixed-point
        // arithmetic's: measured there.
        if (std::abs(advance - std::floor(advance) - 0.5) > 0.05)
            return static_cast<int>(std::lround(advance));
    }
    return QFontMetrics(font).horizontalAdvance(QStringLiteral(" "));
}

bool ShapedLine::drawsAsIs(const QString& text) {
    if (text.isEmpty() || text.back().isSpace() || text.isRightToLeft())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c == u'&' || c == QChar(0x9c) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

void ShapedLine::shape(const QString& text, const QFont& font, const QPaintDevice* device) {
    layout_.clearLayout();
    layout_.setText(text);
    layout_.setFont(device ? QFont(font, device) : font);
    // As drawText sets it up: kept shaped between paints, one line wide enough
    // for any text, aligned by the caller.
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    font_ = font;
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout_.endLayout();
    shaped_ = true;
}

void ShapedLine::clear() {
    layout_.clearLayout();
    shaped_ = false;
}

bool ShapedLine::holds(const QString& text, const QFont& font) const {
    return shaped_ && layout_.text() == text && font_ == font;
}

int ShapedLine::width() const {
    return shaped_ ? qRound(layout_.lineAt(0).horizontalAdvance()) : 0;
}

void ShapedLine::draw(QPainter& painter, const QRect& rect) const {
    if (!shaped_)
        return;
    const QTextLine line = layout_.lineAt(0);
    const qreal height = line.ascent() + line.descent();
    const qreal top = rect.y() + (rect.height() - height) / 2;
    // Ink beyond the rectangle is clipped, as drawText clips it.
    const bool clip =
        !QRectF(rect).contains(QRectF(rect.x(), top, line.naturalTextWidth(), height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(rect.x(), top));
    if (clip)
        painter.restore();
}
