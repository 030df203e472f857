/*
 * Turns shapes into palette pixels by testing an 8 by 8 grid of points inside each pixel.
 * paintCoverage counts the points that lie in at least one box or ring, so overlapping parts count
 * once, and picks a blend from the count. Joining shapes only appends their lists.
 */
#include "CoverageShapes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int samplesPerSide = 8;

bool covers(const Box& box, double x, double y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

bool covers(const Ring& ring, double x, double y) {
    const double dx = x - ring.cx, dy = y - ring.cy;
    const auto inside = [&](double rx, double ry) {
        return (dx / rx) * (dx / rx) + (dy / ry) * (dy / ry) <= 1.0;
    };
    if (!inside(ring.rx, ring.ry) || inside(ring.rx - ring.thickness, ring.ry - ring.thickness))
        return false;
    // Rows grow downwards, so dy is negated to measure counter-clockwise. A point straight below
    // the centre gives -90, which becomes 270.
    double angle = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
    if (angle < 0)
        angle += 360.0;
    // A ring from 300 to 60 takes the second branch: 330 and 30 pass, 180 does not.
    return ring.from <= ring.to ? angle >= ring.from && angle <= ring.to
                                : angle >= ring.from || angle <= ring.to;
}

bool covers(const Shape& shape, double x, double y) {
    for (const Box& box : shape.boxes)
        if (covers(box, x, y))
            return true;
    for (const Ring& ring : shape.rings)
        if (covers(ring, x, y))
            return true;
    return false;
}

} // namespace

Shape& Shape::operator+=(const Shape& other) {
    boxes.insert(boxes.end(), other.boxes.begin(), other.boxes.end());
    rings.insert(rings.end(), other.rings.begin(), other.rings.end());
    return *this;
}

void paintCoverage(PixelCanvas& canvas, const Shape& shape, std::span<const int> levelColours) {
    const int levels = static_cast<int>(levelColours.size()) - 1;
    constexpr int samples = samplesPerSide * samplesPerSide;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            int covered = 0;
            for (int i = 0; i < samplesPerSide; ++i)
                for (int j = 0; j < samplesPerSide; ++j)
                    covered += covers(shape, x + (j + 0.5) / samplesPerSide,
                                      y + (i + 0.5) / samplesPerSide);
            // Rounds to the nearest level. With five colours, 8 covered samples give (32 + 32) /
            // 64 = 1, while 7 give 0 and leave the pixel alone.
            const int level = (covered * levels + samples / 2) / samples;
            if (level > 0)
                canvas.set(x, y, levelColours[static_cast<std::size_t>(level)]);
        }
}
