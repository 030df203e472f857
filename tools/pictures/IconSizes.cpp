/*
 * Resizes the icon in one of two ways, chosen by whether the requested size is a whole multiple of
 * its width. Enlarging copies palette indices and keeps the colour table; averaging creates new
 * colours, so its result is RGB32. The icon has to be square, since its width stands for both
 * axes.
 */
#include "IconSizes.h"

#include <algorithm>

namespace {

QImage enlarge(const QImage& icon, int factor) {
    QImage large(icon.width() * factor, icon.height() * factor, QImage::Format_Indexed8);
    large.setColorTable(icon.colorTable());
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, static_cast<uint>(icon.pixelIndex(x / factor, y / factor)));
    return large;
}

// Length shared by source pixel `i` and target pixel `j` when the source has
// `from` pixels and the target `to` across the same span, in units of
// 1/(from*to) of that span.
int overlap(int i, int j, int from, int to) {
    // Both pixels are measured on a common grid of from * to steps. From 32 to 48, source pixel 0
    // covers 0 to 48 and target pixel 1 covers 32 to 64, so they share 16.
    const int start = std::max(i * to, j * from);
    const int end = std::min((i + 1) * to, (j + 1) * from);
    return std::max(0, end - start);
}

QImage resampleByArea(const QImage& icon, int size) {
    const QImage source = icon.convertToFormat(QImage::Format_RGB32);
    const int from = source.width();
    QImage target(size, size, QImage::Format_RGB32);
    for (int ty = 0; ty < size; ++ty) {
        const int y0 = ty * from / size;
        // Rounded up to include a partly covered last row: from 32 to 48, target row 1 reads
        // source rows 0 and 1.
        const int y1 = std::min(from, ((ty + 1) * from + size - 1) / size);
        for (int tx = 0; tx < size; ++tx) {
            const int x0 = tx * from / size;
            const int x1 = std::min(from, ((tx + 1) * from + size - 1) / size);
            long long sum[3] = {0, 0, 0};
            long long total = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const long long weight = static_cast<long long>(overlap(sx, tx, from, size)) *
                                             overlap(sy, ty, from, size);
                    const QRgb pixel = source.pixel(sx, sy);
                    sum[0] += weight * qRed(pixel);
                    sum[1] += weight * qGreen(pixel);
                    sum[2] += weight * qBlue(pixel);
                    total += weight;
                }
            const auto mean = [total](long long part) {
                // Adding half the total before dividing rounds to the nearest value instead of
                // down.
                return static_cast<int>((2 * part + total) / (2 * total));
            };
            target.setPixel(tx, ty, qRgb(mean(sum[0]), mean(sum[1]), mean(sum[2])));
        }
    }
    return target;
}

} // namespace

QImage scaleApplicationIcon(const QImage& icon, int size) {
    if (size % icon.width() == 0)
        return enlarge(icon, size / icon.width());
    return resampleByArea(icon, size);
}
