#pragma once

// A palette image drawn pixel by pixel, so that the artwork is the same on
// every machine: no font, no antialiasing, no rasteriser of the toolkit.

#include <QImage>
#include <QRgb>
#include <QVector>

#include <initializer_list>
#include <span>
#include <string_view>

class PixelCanvas {
public:
    // The first colour fills the new canvas.
    PixelCanvas(int width, int height, const QVector<QRgb>& palette);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }

    // Colours are indices into the palette. Points outside are clipped.
    void set(int x, int y, int colour);
    int at(int x, int y) const;
    void horizontal(int x0, int x1, int y, int colour);
    void vertical(int x, int y0, int y1, int colour);
    void line(int x0, int y0, int x1, int y1, int colour);
    void frame(int left, int top, int right, int bottom, int colour);
    void fill(int left, int top, int right, int bottom, int colour);

    // Rows of characters, top-left at (x, y); each character found in `key`
    // is drawn in the colour of the same position in `colours`, others are
    // left alone.
    void pattern(int x, int y, std::span<const std::string_view> rows, std::string_view key,
                 std::initializer_list<int> colours);

private:
    QImage image_;
};
