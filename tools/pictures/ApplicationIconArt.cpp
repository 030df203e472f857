#include "Artwork.h"

#include "PixelCanvas.h"

#include <array>

// A small line drawing of the converter in black on lime: the drive
// transformer, the two transistors, the output transformer and the capacitor
// divider between the supply lines.

namespace {

enum IconColour { Lime, Ink };

// A zigzag coil of `turns` turns along x, starting at row y, bulging by up
// to two pixels towards `direction` (+1 right, -1 left).
void uprightCoil(PixelCanvas& c, int x, int y, int turns, int direction) {
    constexpr std::array offsets = {0, 1, 2, 2, 1};
    for (int k = 0; k <= turns * 5; ++k)
        c.set(x + direction * offsets[static_cast<std::size_t>(k % 5)], y + k, Ink);
}

void flatCoil(PixelCanvas& c, int x, int y, int turns, int direction) {
    constexpr std::array offsets = {0, 1, 1};
    for (int k = 0; k <= turns * 3; ++k)
        c.set(x + k, y + direction * offsets[static_cast<std::size_t>(k % 3)], Ink);
}

void transistor(PixelCanvas& c, int top) {
    c.vertical(15, top, top + 6, Ink);
    c.set(16, top + 1, Ink);
    c.set(17, top, Ink);
    c.set(16, top + 5, Ink);
    c.fill(17, top + 6, 18, top + 7, Ink);
}

} // namespace

QImage drawApplicationIcon() {
    PixelCanvas c(32, 32, {qRgb(0, 255, 0), qRgb(0, 0, 0)});

    // Drive transformer: input winding with its two marked ends on the left,
    // one base winding per transistor on the right.
    c.fill(7, 4, 8, 27, Ink);
    uprightCoil(c, 3, 8, 3, +1);
    c.vertical(3, 6, 7, Ink);
    c.vertical(3, 24, 25, Ink);
    for (int y : {4, 27}) {
        c.horizontal(0, 2, y, Ink);
        c.vertical(1, y - 1, y + 1, Ink);
    }
    uprightCoil(c, 12, 5, 2, -1);
    uprightCoil(c, 12, 17, 2, -1);

    transistor(c, 2);
    c.horizontal(13, 14, 5, Ink);
    transistor(c, 14);
    c.horizontal(13, 14, 17, Ink);

    // Supply lines: the top one ends in an arrow, the bottom one in a common
    // mark under the transistor column.
    c.horizontal(18, 31, 1, Ink);
    c.set(30, 0, Ink);
    c.set(30, 2, Ink);
    c.vertical(18, 1, 2, Ink);
    c.vertical(18, 9, 13, Ink);
    c.vertical(18, 21, 31, Ink);
    c.horizontal(18, 29, 29, Ink);
    c.horizontal(16, 20, 31, Ink);

    // Output transformer fed from the midpoint of the bridge.
    c.horizontal(18, 20, 11, Ink);
    flatCoil(c, 20, 11, 2, +1);
    c.fill(19, 14, 26, 15, Ink);
    flatCoil(c, 20, 18, 2, -1);
    for (int x : {20, 26}) {
        c.vertical(x, 18, 23, Ink);
        c.set(x - 1, 22, Ink);
        c.set(x + 1, 22, Ink);
    }
    c.horizontal(26, 29, 11, Ink);

    // Capacitor divider.
    c.vertical(29, 1, 6, Ink);
    c.horizontal(27, 31, 6, Ink);
    c.horizontal(27, 31, 8, Ink);
    c.vertical(29, 8, 16, Ink);
    c.horizontal(27, 31, 16, Ink);
    c.horizontal(27, 31, 18, Ink);
    c.vertical(29, 18, 29, Ink);
    return c.image();
}
