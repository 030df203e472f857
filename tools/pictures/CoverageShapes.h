#pragma once

// Letters built from boxes and elliptical rings, painted with their edges
// blended by how much of each pixel they cover. The coverage is counted on a
// fixed grid of samples, so the same shapes always give the same pixels.

#include "PixelCanvas.h"

#include <span>
#include <vector>

// Edges in pixel units: pixel (x, y) spans x..x+1 and y..y+1.
struct Box {
    double left, top, right, bottom;
};

// The band between an ellipse of semi-axes rx, ry and the one `thickness`
// inside it, kept between the angles `from` and `to` (degrees,
// counter-clockwise from the right, as on paper; from > to wraps past 0).
struct Ring {
    double cx, cy, rx, ry, thickness;
    double from = 0, to = 360;
};

struct Shape {
    std::vector<Box> boxes;
    std::vector<Ring> rings;

    Shape& operator+=(const Shape& other);
};

// Paints every pixel the shape touches: levelColours[0] is no coverage
// (left unpainted), the last entry full coverage, the ones between the blends.
void paintCoverage(PixelCanvas& canvas, const Shape& shape, std::span<const int> levelColours);
