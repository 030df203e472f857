/*
 * Loads stored pictures and measures them by scanning their pixels, for tests that compare
 * colours, places and shapes. Pictures are converted to ARGB32 on loading, so one set of QRgb
 * comparisons fits them whatever format the file had. The functions keep no state between calls
 * and leave the image they are given unchanged.
 */
#include "PictureAnalysis.h"

#include <QPoint>

#include <vector>

QImage storedPicture(const QString& name) {
    // A file that cannot be read gives a null image, which stays null through the conversion, so
    // callers can test isNull().
    return QImage(QStringLiteral(VANTREL_STORED_PICTURES "/") + name)
        .convertToFormat(QImage::Format_ARGB32);
}

std::set<QRgb> coloursUsed(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

QRect boundsOf(const QImage& image, const std::function<bool(QRgb)>& wanted) {
    return boundsOf(image, image.rect(), wanted);
}

QRect boundsOf(const QImage& image, const QRect& within, const std::function<bool(QRgb)>& wanted) {
    // Starts null, and uniting a null rectangle with another gives the other, so the first match
    // sets the bounds.
    QRect bounds;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (wanted(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int unreachableFromBorder(const QImage& image, QRgb colour) {
    const int w = image.width(), h = image.height();
    std::vector<bool> reached(static_cast<std::size_t>(w * h), false);
    std::vector<QPoint> pending;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || image.pixel(x, y) != colour)
            return;
        const auto index = static_cast<std::size_t>(y * w + x);
        // Marked before it is queued, so a pixel enters the list at most once and the fill ends.
        if (!reached[index]) {
            reached[index] = true;
            pending.emplace_back(x, y);
        }
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        visit(p.x() - 1, p.y());
        visit(p.x() + 1, p.y());
        visit(p.x(), p.y() - 1);
        visit(p.x(), p.y() + 1);
    }
    int unreached = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            unreached +=
                image.pixel(x, y) == colour && !reached[static_cast<std::size_t>(y * w + x)];
    return unreached;
}

bool insideEllipse(const QRect& box, int x, int y) {
    // Measures from the pixel's centre in units of the radii. In a 4 x 4 box at the origin, pixel
    // (1, 0) gives 0.0625 + 0.5625 = 0.625 and is inside; (0, 0) gives 1.125 and is not.
    const double rx = box.width() / 2.0, ry = box.height() / 2.0;
    const double dx = (x + 0.5 - box.left() - rx) / rx, dy = (y + 0.5 - box.top() - ry) / ry;
    return dx * dx + dy * dy < 1.0;
}

QString describe(QRgb colour) {
    return QStringLiteral("%1,%2,%3").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}
