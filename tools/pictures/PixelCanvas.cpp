/*
 * Keeps an indexed image and draws on it by writing palette indices. The drawing methods all end
 * in set, which drops points outside the image, so figures may overlap the border. Later drawing
 * replaces earlier pixels without blending.
 */
#include "PixelCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

PixelCanvas::PixelCanvas(int width, int height, const QVector<QRgb>& palette)
    : image_(width, height, QImage::Format_Indexed8) {
    image_.setColorTable(palette);
    image_.fill(0);
}

void PixelCanvas::set(int x, int y, int colour) {
    if (x >= 0 && y >= 0 && x < width() && y < height())
        image_.setPixel(x, y, static_cast<uint>(colour));
}

int PixelCanvas::at(int x, int y) const {
    // Unlike set, this does no clipping, so the point must lie inside the canvas.
    return image_.pixelIndex(x, y);
}

void PixelCanvas::horizontal(int x0, int x1, int y, int colour) {
    // Both ends are drawn, and they may come in either order.
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        set(x, y, colour);
}

void PixelCanvas::vertical(int x, int y0, int y1, int colour) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        set(x, y, colour);
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, int colour) {
    // Bresenham, so that the same end points always give the same pixels.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set(x0, y0, colour);
        // Tested after drawing, so the end point is included and equal ends give one pixel.
        if (x0 == x1 && y0 == y1)
            return;
        const int twice = 2 * error;
        // Both steps may happen in one round, which moves diagonally: from (0, 0) to (4, 2) the
        // first move reaches (1, 1), the second (2, 1).
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void PixelCanvas::frame(int left, int top, int right, int bottom, int colour) {
    horizontal(left, right, top, colour);
    horizontal(left, right, bottom, colour);
    vertical(left, top, bottom, colour);
    vertical(right, top, bottom, colour);
}

void PixelCanvas::fill(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
        horizontal(left, right, y, colour);
}

void PixelCanvas::pattern(int x, int y, std::span<const std::string_view> rows,
                          std::string_view key, std::initializer_list<int> colours) {
    const std::vector<int> palette(colours);
    int row = 0;
    for (std::string_view text : rows) {
        for (std::size_t column = 0; column < text.size(); ++column) {
            const auto found = key.find(text[column]);
            // at() throws if key has more characters than there are colours and one of the extra
            // ones is met.
            if (found != std::string_view::npos)
                set(x + static_cast<int>(column), y + row, palette.at(found));
        }
        ++row;
    }
}
