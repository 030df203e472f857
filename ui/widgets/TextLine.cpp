#include "ui/widgets/TextLine.h"

#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QtEndian>

#include <cmath>

namespace {

struct WindowsFigures {
    double ascent;
    double descent;
    double unitsPerEm;
};

// The window's face, regular and bold alike: fixed data, so it is not read
// from the face's tables at every start.
constexpr struct {
    const char* family;
    WindowsFigures figures;
} kKnownFaces[] = {{"FreeSans", {900, 300, 1000}}};

int lineHeight(const WindowsFigures& face, double pixelSize) {
    const double scale = pixelSize / face.unitsPerEm;
    return static_cast<int>(std::lround(face.ascent * scale) + std::lround(face.descent * scale));
}

int measure(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    // usWinAscent and usWinDescent: two unsigned 16-bit values at offset 74.
    constexpr int winAscentOffset = 74;
    if (!raw.isValid() || os2.size() < winAscentOffset + 4 || raw.unitsPerEm() <= 0)
        return QFontMetrics(font).height();
    const auto* bytes = reinterpret_cast<const uchar*>(os2.constData());
    return lineHeight({double(qFromBigEndian<quint16>(bytes + winAscentOffset)),
                       double(qFromBigEndian<quint16>(bytes + winAscentOffset + 2)),
                       raw.unitsPerEm()},
                      raw.pixelSize());
}

} // namespace

int textLineHeight(const QFont& font) {
    if (font.pixelSize() > 0)
        for (const auto& face : kKnownFaces)
            if (font.family() == QLatin1String(face.family))
                return lineHeight(face.figures, font.pixelSize());
    static QHash<QString, int> cache;
    const QString key = font.key();
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const int height = measure(font);
    cache.insert(key, height);
    return height;
}
