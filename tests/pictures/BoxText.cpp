/*
 * Finds the topmost line of dark text right of a red icon and tells from its two end glyphs which
 * way the sentence runs. One pass over the pixels finds the icon's right edge, and a second maps
 * the ink beyond it. That map gives the line's rows, then the columns with ink in those rows, then
 * one glyph from each end. The direction check and the description need only the resulting line,
 * not the picture.
 */
#include "BoxText.h"

#include <algorithm>
#include <vector>

namespace {

// Text in Qt's default palette is dark grey: dark, and nearly without hue.
bool isInk(QRgb c) {
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    // The spread keeps out dark colours: (100, 10, 10) is dark enough, but its spread is 90.
    return hi < 110 && hi - lo < 40;
}

bool isIconRed(QRgb c) {
    return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
}

// The rows of ink in the run of ink-holding columns that starts at `from`
// and goes in `step`.
GlyphRows glyphAt(const std::vector<std::vector<bool>>& ink, const std::vector<bool>& hasInk,
                  int top, int bottom, int from, int step) {
    // Starts inside out, so the first ink pixel sets both rows; `from` must be a column with ink.
    GlyphRows glyph{bottom, top, from};
    for (int x = from; x >= 0 && x < static_cast<int>(hasInk.size()) && hasInk[x]; x += step)
        for (int y = top; y <= bottom; ++y)
            if (ink[y][x]) {
                glyph.top = std::min(glyph.top, y);
                glyph.bottom = std::max(glyph.bottom, y);
            }
    return glyph;
}

} // namespace

std::optional<TextLine> firstTextLine(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    // Stays 0 without a red pixel, and the search for ink then starts at column 3.
    int iconRight = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isIconRed(image.pixel(x, y)))
                iconRight = std::max(iconRight, x);

    std::vector<std::vector<bool>> ink(height, std::vector<bool>(width, false));
    std::vector<bool> rowHasInk(height, false);
    for (int y = 0; y < height; ++y)
        for (int x = iconRight + 3; x < width; ++x)
            if (isInk(image.pixel(x, y)))
                ink[y][x] = rowHasInk[y] = true;

    TextLine line;
    line.top =
        static_cast<int>(std::find(rowHasInk.begin(), rowHasInk.end(), true) - rowHasInk.begin());
    if (line.top == height)
        return std::nullopt;
    line.bottom = line.top;
    while (line.bottom + 1 < height && rowHasInk[line.bottom + 1])
        ++line.bottom;

    // Only the line's own rows count, so ink further down can't join two glyphs.
    std::vector<bool> hasInk(width, false);
    for (int x = 0; x < width; ++x)
        for (int y = line.top; y <= line.bottom && !hasInk[x]; ++y)
            hasInk[x] = ink[y][x];
    const auto leftmost = std::find(hasInk.begin(), hasInk.end(), true);
    const auto rightmost = std::find(hasInk.rbegin(), hasInk.rend(), true);
    const int left = static_cast<int>(leftmost - hasInk.begin());
    // Turns a distance from the right into a column: width 200 and distance 108 give 91.
    const int right = width - 1 - static_cast<int>(rightmost - hasInk.rbegin());
    line.first = glyphAt(ink, hasInk, line.top, line.bottom, left, +1);
    line.last = glyphAt(ink, hasInk, line.top, line.bottom, right, -1);
    return line;
}

bool readsLeftToRight(const TextLine& line) {
    // Twice the middle, so that a line of an even number of rows has it
    // between two of them.
    const int middle2 = line.top + line.bottom;
    // For rows 12..24 the doubled middle is 36: a quote ending at row 15 gives 30, a stop starting
    // at row 22 gives 44.
    return 2 * line.first.bottom < middle2 && 2 * line.last.top > middle2;
}

QString describe(const TextLine& line) {
    // Each arg() fills the lowest marker left, so the calls must keep this order.
    return QStringLiteral("line rows %1..%2; first glyph rows %3..%4 at x %5; "
                          "last glyph rows %6..%7 at x %8; %9")
        .arg(line.top)
        .arg(line.bottom)
        .arg(line.first.top)
        .arg(line.first.bottom)
        .arg(line.first.x)
        .arg(line.last.top)
        .arg(line.last.bottom)
        .arg(line.last.x)
        .arg(readsLeftToRight(line) ? QStringLiteral("in order") : QStringLiteral("turned round"));
}
