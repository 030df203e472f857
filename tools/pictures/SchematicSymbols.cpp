/*
 * Composes each symbol from the canvas's lines, points and fills, in black and at fixed offsets
 * from the coordinates given. Both coils share one half-turn pattern: halfTurns walks it in terms
 * of distance along the wire and depth away from it, and each coil maps these to x and y. Nothing
 * is kept between calls, and pixels outside the canvas are dropped by PixelCanvas::set.
 */
#include "SchematicSymbols.h"

#include "CircuitPalette.h"

#include <array>
#include <string_view>

namespace {

// One half-turn bulging upwards, the end points on the bottom row.
constexpr std::array<std::string_view, 4> halfTurn = {"..###..", ".#...#.", "#.....#", "#.....#"};
// One less than the pattern's seven columns, so neighbouring turns share their end column: three
// turns run from 0 to 18, which is 19 pixels.
constexpr int turnLength = 6;
constexpr int turnDepth = 3;

// Calls plot(along, depth) for every pixel of `turns` half-turns, `along`
// counted from the coil's start and `depth` from its base line.
template <typename Plot> void halfTurns(int turns, Plot plot) {
    for (int turn = 0; turn < turns; ++turn)
        for (int row = 0; row <= turnDepth; ++row)
            for (int column = 0; column <= turnLength; ++column)
                if (halfTurn[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] ==
                    '#')
                    plot(turn * turnLength + column, turnDepth - row);
}

} // namespace

void horizontalCoil(PixelCanvas& canvas, int x, int y, int turns, Bulge bulge) {
    // Depth 0 lies on the wire itself. Any bulge other than Up is drawn downwards here.
    halfTurns(turns, [&](int along, int depth) {
        canvas.set(x + along, bulge == Bulge::Up ? y - depth : y + depth, Black);
    });
}

void verticalCoil(PixelCanvas& canvas, int x, int y, int turns, Bulge bulge) {
    halfTurns(turns, [&](int along, int depth) {
        canvas.set(bulge == Bulge::Left ? x - depth : x + depth, y + along, Black);
    });
}

void resistor(PixelCanvas& canvas, int left, int top, int right, int bottom) {
    canvas.frame(left, top, right, bottom, Black);
}

void capacitor(PixelCanvas& canvas, int x, int upperPlate, int lowerPlate) {
    canvas.horizontal(x - 4, x + 4, upperPlate, Black);
    canvas.horizontal(x - 4, x + 4, lowerPlate, Black);
}

void polarisedCapacitor(PixelCanvas& canvas, int x, int upperPlate, int lowerPlate) {
    capacitor(canvas, x, upperPlate, lowerPlate);
    // The plus spans x - 7 to x - 5 and ends two rows above the plate, so it does not touch it.
    plusSign(canvas, x - 6, upperPlate - 3);
}

void diode(PixelCanvas& canvas, int x, int y) {
    canvas.vertical(x, y - 4, y + 4, Black);
    canvas.line(x, y - 4, x + 6, y, Black);
    canvas.line(x, y + 4, x + 6, y, Black);
    canvas.vertical(x + 7, y - 4, y + 4, Black);
}

void npnTransistor(PixelCanvas& canvas, int barX, int barTop, int barBottom, int leadX) {
    // Equal horizontal and vertical runs make the leads 45 degree diagonals. With leadX at barX +
    // 7 the run is 6, and the collector, starting 3 below barTop, ends 3 above it.
    const int run = leadX - barX - 1;
    canvas.vertical(barX, barTop, barBottom, Black);
    const int collector = barTop + 3, emitter = barBottom - 3;
    canvas.line(barX + 1, collector, leadX, collector - run, Black);
    canvas.line(barX + 1, emitter, leadX, emitter + run, Black);
    // Filled head pointing away from the bar, just before the emitter's end.
    const int tipX = leadX - 1, tipY = emitter + run - 1;
    // The tip is the lead's last pixel but one, so the head stays off the upright wire at leadX.
    canvas.horizontal(tipX - 2, tipX, tipY, Black);
    canvas.vertical(tipX, tipY - 2, tipY, Black);
    canvas.set(tipX - 1, tipY - 1, Black);
}

void arrowRight(PixelCanvas& canvas, int x, int y) {
    // Starts at 1 because the tip pixel belongs to the wire and is not drawn here.
    for (int step = 1; step <= 3; ++step) {
        canvas.set(x - step, y - step, Black);
        canvas.set(x - step, y + step, Black);
    }
}

void arrowLeft(PixelCanvas& canvas, int x, int y) {
    for (int step = 1; step <= 3; ++step) {
        canvas.set(x + step, y - step, Black);
        canvas.set(x + step, y + step, Black);
    }
}

void junction(PixelCanvas& canvas, int x, int y) {
    canvas.fill(x - 1, y - 1, x + 1, y + 1, Black);
}

void windingStart(PixelCanvas& canvas, int x, int y) {
    canvas.fill(x, y, x + 1, y + 1, Black);
}

void commonMark(PixelCanvas& canvas, int x, int y) {
    canvas.horizontal(x - 3, x + 3, y, Black);
}

void plusSign(PixelCanvas& canvas, int x, int y) {
    canvas.horizontal(x - 1, x + 1, y, Black);
    canvas.vertical(x, y - 1, y + 1, Black);
}
