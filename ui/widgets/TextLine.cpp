#include "ui/widgets/TextLine.h"

#include <QFontMetrics>
#include <QHash>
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
