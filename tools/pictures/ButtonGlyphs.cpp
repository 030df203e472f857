#include "Artwork.h"

#include "CoverageShapes.h"
#include "PixelCanvas.h"

#include <vector>

namespace {

constexpr QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);

// The palette of a glyph: white, black, then the ellipse's fill blended
// towards the ink in `levels` steps. colourOfLevel[0] is the fill, the last
// the ink.
struct GlyphPalette {
    QVector<QRgb> colours{white, black};
    std::vector<int> colourOfLevel;

    GlyphPalette(QRgb fill, QRgb ink, int levels) {
        for (int level = 0; level <= levels; ++level) {
            const auto mix = [&](int from, int to) {
                return (from * (levels - level) + to * level + levels / 2) / levels;
            };
            const QRgb colour = qRgb(mix(qRed(fill), qRed(ink)), mix(qGreen(fill), qGreen(ink)),
                                     mix(qBlue(fill), qBlue(ink)));
            if (!colours.contains(colour))
                colours.append(colour);
            colourOfLevel.push_back(static_cast<int>(colours.indexOf(colour)));
        }
    }
};

// A filled ellipse with a one-pixel black outline, touching the given
// pixels; a pixel belongs to it when its centre lies inside.
void outlinedEllipse(PixelCanvas& canvas, int left, int top, int right, int bottom, int fill) {
    const double cx = (left + right + 1) / 2.0, cy = (top + bottom + 1) / 2.0;
    const double rx = (right + 1 - left) / 2.0, ry = (bottom + 1 - top) / 2.0;
    const auto inside = [&](int x, int y) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (inside(x, y)) {
                const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                                  !inside(x, y + 1);
                canvas.set(x, y, edge ? 1 : fill);
            }
}

// "Calculate!": a narrow face with two-pixel strokes, tall letters from row
// 12 to row 27, the small ones from row 17.
Shape calculateWord() {
    constexpr double top = 12, xHeight = 17, base = 28, t = 2;
    const auto bowl = [&](double x, double from, double to) {
        return Ring{x + 4, (xHeight + base) / 2, 4, (base - xHeight) / 2, t, from, to};
    };
    const auto smallA = [&](double x) {
        return Shape{
            {{x + 6, 19.5, x + 8, base}},
            {{x + 4, xHeight + 3.5, 4, 3.5, t, 0, 165}, {x + 4, base - 3.5, 4, 3.5, t, 0, 360}}};
    };
    const auto tallL = [&](double x) { return Shape{{{x, top, x + t, base}}, {}}; };

    Shape word;
    word += Shape{{}, {{26 + 5, (top + base) / 2, 5, (base - top) / 2, t, 40, 320}}};
    word += smallA(39);
    word += tallL(50);
    word += Shape{{}, {bowl(55, 45, 315)}};
    word += Shape{{{66, xHeight, 66 + t, 22.5}, {72, xHeight, 72 + t, base}}, {bowl(66, 180, 360)}};
    word += tallL(77);
    word += smallA(82);
    word += Shape{
        {{94, 14, 94 + t, base}, {93, xHeight, 99, xHeight + t}, {96, base - t, 99, base}}, {}};
    word += Shape{{{103, 22, 109, 24}}, {bowl(102, 345, 300)}};
    word += Shape{{{114, top, 114 + t, 24}, {114, 26, 114 + t, base}}, {}};
    return word;
}

// "Close": a bold face with three-pixel strokes, tall letters from row 13
// to row 28, the small ones from row 18.
Shape closeWord() {
    constexpr double top = 13, xHeight = 18, base = 29, t = 3;
    const double middle = (xHeight + base) / 2, half = (base - xHeight) / 2;
    Shape word;
    word += Shape{{}, {{34 + 6, (top + base) / 2, 6, (base - top) / 2, t, 40, 320}}};
    word += Shape{{{48, top, 48 + t, base}}, {}};
    word += Shape{{}, {{53 + 5, middle, 5, half, t}}};
    word += Shape{{},
                  {{65 + 4.5, xHeight + 3.5, 4.5, 3.5, t, 20, 270},
                   {65 + 4.5, base - 3.5, 4.5, 3.5, t, 200, 90}}};
    word += Shape{{{77.5, 22, 84.5, 24.5}}, {{76 + 5, middle, 5, half, t, 345, 300}}};
    return word;
}

} // namespace

QImage drawCalculateGlyph() {
    const GlyphPalette palette(qRgb(51, 102, 255), qRgb(255, 0, 0), 6);
    PixelCanvas canvas(144, 42, palette.colours);
    outlinedEllipse(canvas, 3, 4, 139, 38, palette.colourOfLevel.front());
    paintCoverage(canvas, calculateWord(), palette.colourOfLevel);
    return canvas.image();
}

QImage drawExitGlyph() {
    const GlyphPalette palette(qRgb(255, 204, 0), black, 11);
    PixelCanvas canvas(117, 43, palette.colours);
    outlinedEllipse(canvas, 4, 4, 113, 39, palette.colourOfLevel.front());
    paintCoverage(canvas, closeWord(), palette.colourOfLevel);
    canvas.horizontal(33, 84, 30, 1);
    return canvas.image();
}
