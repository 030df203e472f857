#pragma once

// The application icon at the sizes a desktop's icon theme asks for, made
// from the one 32x32 drawing.

#include <QImage>

#include <array>

inline constexpr std::array kThemeIconSizes = {16, 22, 24, 48, 64, 128, 256};

// Whole multiples of the drawing are enlarged pixel for pixel, so they stay
// as crisp as the original. Every other size takes each pixel as the mean of
// the drawing's pixels under it, weighted by the area they share: a one-pixel
// stroke keeps the same weight wherever it falls (at 48, one solid pixel and
// one half-tone beside it, where plain pixel doubling would make some strokes
// twice as thick as others). The mean is taken of the stored colour values,
// not in linear light, which would fade the thin black strokes on the bright
// lime to almost nothing at 16 pixels.
QImage scaleApplicationIcon(const QImage& icon, int size);
