#include "ui/widgets/TextLine.h"

#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QtEndian>

#include <cmath>

namespace {

int measure(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    // usWinAscent and usWinDescent: two unsigned 16-bit values at offset 74.
    constexpr int winAscentOffset = 74;
    if (!raw.isValid() || os2.size() < winAscentOffset + 4 || raw.unitsPerEm() <= 0)
        return QFontMetrics(font).height();
    const auto* bytes = reinterpret_cast<const uchar*>(os2.constData());
    const double ascent = qFromBigEndian<quint16>(bytes + winAscentOffset);
    const double descent = qFromBigEndian<quint16>(bytes + winAscentOffset + 2);
    const double scale = raw.pixelSize() / raw.unitsPerEm();
    return static_cast<int>(std::lround(ascent * scale) + std::lround(descent * scale));
}

} // namespace

int textLineHeight(const QFont& font) {
    static QHash<QString, int> cache;
    const QString key = font.key();
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const int height = measure(font);
    cache.insert(key, height);
    return height;
}
