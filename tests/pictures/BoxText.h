#pragma once

// The first line of text in a photographed message box, as the tests read
// it from the pixels: enough to tell whether a sentence reads left to right.

#include <QImage>
#include <QString>

#include <optional>

// The rows a glyph's ink spans, and the column where the glyph begins on
// the side it was read from.
struct GlyphRows {
    int top = 0;
    int bottom = 0;
    int x = 0;
};

struct TextLine {
    int top = 0;
    int bottom = 0;
    GlyphRows first; // the leftmost glyph
    GlyphRows last;  // the rightmost glyph
};

// The first line of dark grey ink from the top that lies right of the red
// stop icon (nothing left of the icon's right edge counts), with its first
// and last glyph: each a run of columns holding ink within the line's rows.
// Nothing when the picture holds no such ink.
std::optional<TextLine> firstTextLine(const QImage& picture);

// Whether the line begins with a glyph whose ink lies above the line's
// middle (an opening quote) and ends with one whose ink lies below it (a
// full stop), as a sentence set left to right does; one turned round has
// the two swapped.
bool readsLeftToRight(const TextLine& line);

// "line rows 3..15; first glyph rows 3..6 at x 40; last glyph rows 13..15
// at x 300; in order" (or "turned round").
QString describe(const TextLine& line);
