#pragma once

// Schematic symbols drawn in black, one-pixel lines. Coordinates are those of
// the wires that meet the symbol, so the diagram reads as a list of nodes.

#include "PixelCanvas.h"

// Which way the half-turns of a coil bulge (towards their core).
enum class Bulge { Up, Down, Left, Right };

// A coil of `turns` half-turns, 6 pixels each, whose ends lie on the wire
// at y (horizontal, from x) or at x (vertical, from y).
void horizontalCoil(PixelCanvas& canvas, int x, int y, int turns, Bulge bulge);
void verticalCoil(PixelCanvas& canvas, int x, int y, int turns, Bulge bulge);

// A resistor body; the leads are the caller's.
void resistor(PixelCanvas& canvas, int left, int top, int right, int bottom);

// An upright capacitor on the wire at x, plates at the two rows given.
void capacitor(PixelCanvas& canvas, int x, int upperPlate, int lowerPlate);
// The same with a plus beside the upper plate, on its left.
void polarisedCapacitor(PixelCanvas& canvas, int x, int upperPlate, int lowerPlate);

// A diode on the wire at y pointing right, anode at x, cathode bar at x + 7;
// the wire stops at both ends so that the triangle reads as one.
void diode(PixelCanvas& canvas, int x, int y);

// An NPN transistor: base bar at barX from barTop to barBottom; collector and
// emitter leads end on the upright wire at leadX, 3 pixels past the bar's ends.
void npnTransistor(PixelCanvas& canvas, int barX, int barTop, int barBottom, int leadX);

// Open arrowheads at the end of a wire, the tip at (x, y).
void arrowRight(PixelCanvas& canvas, int x, int y);
void arrowLeft(PixelCanvas& canvas, int x, int y);

// A junction of three or four wires, centred on (x, y).
void junction(PixelCanvas& canvas, int x, int y);
// The start of a winding: a 2 x 2 dot with its top-left corner at (x, y).
void windingStart(PixelCanvas& canvas, int x, int y);
// The common mark: a short crossbar centred on the end of a lead.
void commonMark(PixelCanvas& canvas, int x, int y);
// A plus sign centred on (x, y).
void plusSign(PixelCanvas& canvas, int x, int y);
