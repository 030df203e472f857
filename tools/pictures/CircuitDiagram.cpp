/*
 * Draws the converter's schematic from wires, symbols and designators at fixed pixel positions on
 * a 300 by 162 canvas. Four functions each add one part to the same canvas, and drawCircuitDiagram
 * calls them in turn and returns the image. The parts meet only through matching coordinates: a
 * wire begun in one function is often continued in another, so moving a coil or a wire means
 * moving the ends that touch it elsewhere too.
 */
#include "Artwork.h"

#include "CircuitPalette.h"
#include "DesignatorFont.h"
#include "PixelCanvas.h"
#include "SchematicSymbols.h"

namespace {

constexpr int upperRail = 12, lowerRail = 102, railEnd = 231;
constexpr int bridge = 75; // the upright wire through both transistors
constexpr int outputLine = 118, commonRow = 155;

void driveTransformer(PixelCanvas& c) {
    c.fill(41, 33, 42, 118, Black);
    drawDesignator(c, 34, 21, "TV1");

    // Winding 1 with R1 and the two input terminals on the left edge.
    verticalCoil(c, 36, 58, 5, Bulge::Right);
    windingStart(c, 33, 56);
    drawWindingNumber(c, 30, 70, '1');
    c.vertical(36, 54, 58, Black);
    c.horizontal(1, 36, 54, Black);
    arrowLeft(c, 1, 54);
    junction(c, 16, 54);
    c.vertical(16, 54, 64, Black);
    resistor(c, 13, 64, 19, 78);
    drawDesignator(c, 21, 64, "R1");
    // Each coil turn takes six pixels, so five turns from row 58 end at row 88, where this wire
    // begins. The base windings follow suit, 30 to 60 and 86 to 116, and a four-turn coil spans 24
    // columns. A change in turns has to move the wire after it.
    c.vertical(36, 88, 123, Black);
    junction(c, 36, 97);
    c.horizontal(1, 36, 97, Black);
    arrowLeft(c, 1, 97);
    c.horizontal(36, bridge, 123, Black);

    // R1's lead to TV2's winding 2 goes round underneath, crossing two wires.
    c.vertical(16, 78, 149, Black);
    c.horizontal(16, 84, 149, Black);
    // Ends at row 73, where outputTransformer starts the lead of TV2's winding 2. The crossings at
    // (16, 97) and (84, 102) get no junction dot, which marks them as unconnected.
    c.vertical(84, 73, 149, Black);

    // Base windings: winding 2 to VT1, winding 3 to VT2, dotted at opposite
    // ends so that one transistor is driven on while the other is driven off.
    verticalCoil(c, 47, 30, 5, Bulge::Left);
    windingStart(c, 49, 30);
    drawWindingNumber(c, 51, 42, '2');
    c.vertical(47, 28, 30, Black);
    c.horizontal(47, 67, 28, Black);
    c.vertical(47, 60, 64, Black);
    c.horizontal(47, bridge, 64, Black);
    junction(c, bridge, 64);

    verticalCoil(c, 47, 86, 5, Bulge::Left);
    windingStart(c, 49, 117);
    drawWindingNumber(c, 51, 96, '3');
    c.horizontal(47, 67, 86, Black);
    c.vertical(47, 116, 123, Black);
    junction(c, 47, 123);
}

void halfBridge(PixelCanvas& c) {
    npnTransistor(c, 68, 20, 35, bridge);
    drawDesignator(c, 79, 25, "VT1");
    npnTransistor(c, 68, 78, 93, bridge);
    drawDesignator(c, 79, 52, "VT2");
    // The bridge wire is drawn in three pieces that leave room for the transistors. Each gap
    // reaches three rows beyond the rows given to the symbol: 20 and 35 give 17 and 38, 78 and 93
    // give 75 and 96.
    c.vertical(bridge, upperRail, 17, Black);
    c.vertical(bridge, 38, 75, Black);
    c.vertical(bridge, 96, 123, Black);

    c.horizontal(bridge, railEnd, upperRail, Black);
    arrowRight(c, railEnd, upperRail);
    drawDesignator(c, 222, 3, "+G");
    c.horizontal(bridge, railEnd, lowerRail, Black);
    arrowRight(c, railEnd, lowerRail);
    drawDesignator(c, 222, 93, "-G");
    junction(c, bridge, lowerRail);

    // Capacitor divider and the supply's reservoir capacitor.
    c.vertical(180, upperRail, 30, Black);
    capacitor(c, 180, 30, 33);
    drawDesignator(c, 186, 29, "C1");
    // The divider midpoint: outputTransformer joins winding 1 to this wire at row 59.
    c.vertical(180, 33, 84, Black);
    capacitor(c, 180, 84, 87);
    drawDesignator(c, 186, 83, "C2");
    c.vertical(180, 87, lowerRail, Black);
    junction(c, 180, upperRail);
    junction(c, 180, lowerRail);

    c.vertical(198, upperRail, 60, Black);
    polarisedCapacitor(c, 198, 60, 63);
    drawDesignator(c, 204, 59, "C3");
    c.vertical(198, 63, lowerRail, Black);
    junction(c, 198, upperRail);
    junction(c, 198, lowerRail);
}

void outputTransformer(PixelCanvas& c) {
    // The core lies between winding 1 at row 59, which bulges down towards it, and windings 2 and
    // 3 at row 73, which bulge up.
    c.fill(88, 67, 162, 68, Black);
    drawWindingNumber(c, 123, 50, '1');
    drawDesignator(c, 128, 51, "TV2");

    // Winding 1 between the bridge midpoint and the divider midpoint.
    c.horizontal(bridge, 113, 59, Black);
    junction(c, bridge, 59);
    horizontalCoil(c, 113, 59, 4, Bulge::Down);
    windingStart(c, 110, 61);
    c.horizontal(137, 180, 59, Black);
    junction(c, 180, 59);

    // Winding 2 feeds TV1's winding 1 through R1.
    c.horizontal(84, 91, 73, Black);
    horizontalCoil(c, 91, 73, 4, Bulge::Up);
    windingStart(c, 88, 75);
    drawWindingNumber(c, 101, 77, '2');
    c.vertical(115, 73, lowerRail, Black);
    junction(c, 115, lowerRail);

    // Winding 3 with its centre tap feeds the rectifier.
    horizontalCoil(c, 136, 73, 4, Bulge::Up);
    windingStart(c, 161, 75);
    drawWindingNumber(c, 153, 77, '3');
    // The tap sits after two of the four turns: 136 + 2 * 6 = 148.
    c.vertical(148, 73, 88, Black);
    commonMark(c, 148, 88);
    c.horizontal(160, 166, 73, Black);
    c.vertical(166, 73, outputLine, Black);
    c.horizontal(166, 177, outputLine, Black);
    c.horizontal(130, 136, 73, Black);
    c.vertical(130, 73, 139, Black);
    c.horizontal(130, 177, 139, Black);
}

void rectifierAndFilter(PixelCanvas& c) {
    diode(c, 177, outputLine);
    drawDesignator(c, 174, 106, "VD1");
    diode(c, 177, 139);
    drawDesignator(c, 174, 127, "VD2");
    c.horizontal(184, 200, outputLine, Black);
    c.horizontal(184, 193, 139, Black);
    // Brings VD2's output up to VD1's, so both diodes feed L1 from the junction at column 193.
    c.vertical(193, outputLine, 139, Black);
    junction(c, 193, outputLine);

    horizontalCoil(c, 200, outputLine, 4, Bulge::Up);
    c.fill(200, 111, 224, 112, Black);
    drawDesignator(c, 208, 104, "L1");
    c.horizontal(224, 236, outputLine, Black);
    horizontalCoil(c, 236, outputLine, 4, Bulge::Up);
    c.fill(236, 111, 260, 112, Black);
    drawDesignator(c, 244, 104, "L2");
    c.horizontal(260, 287, outputLine, Black);

    // Column 230 lies between L1, which ends at 224, and L2, which starts at 236; column 266 lies
    // after L2, before the load at 287.
    for (int x : {230, 266}) {
        junction(c, x, outputLine);
        c.vertical(x, outputLine, 133, Black);
        polarisedCapacitor(c, x, 133, 136);
        c.vertical(x, 136, commonRow, Black);
        commonMark(c, x, commonRow);
    }
    drawDesignator(c, 236, 132, "C4");
    drawDesignator(c, 272, 132, "C5");

    c.vertical(287, outputLine, 131, Black);
    resistor(c, 284, 131, 290, 145);
    c.vertical(287, 145, commonRow, Black);
    commonMark(c, 287, commonRow);
    drawDesignator(c, 279, 110, "Rload");
}

} // namespace

QImage drawCircuitDiagram() {
    PixelCanvas canvas(300, 162, circuitPalette());
    driveTransformer(canvas);
    halfBridge(canvas);
    outputTransformer(canvas);
    rectifierAndFilter(canvas);
    return canvas.image();
}
