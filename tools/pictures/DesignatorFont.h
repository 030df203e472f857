#pragma once

// The two small pixel faces of the circuit diagram: designators in black,
// capitals 5 pixels high with grey edges, and red winding numbers 7 pixels
// high.

#include "PixelCanvas.h"

#include <string_view>

// Top-left corner of the capitals at (x, y); returns the width drawn.
int drawDesignator(PixelCanvas& canvas, int x, int y, std::string_view text);
int designatorWidth(std::string_view text);

// A winding number 1, 2 or 3 with its top-left corner at (x, y).
void drawWindingNumber(PixelCanvas& canvas, int x, int y, char digit);
