#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

class QPainter;
class QPaintDevice;

// Height of one text line in `font` as the window was designed with: the
// face's ascent and descent for Windows (OS/2 usWinAscent, usWinDescent),
// each rounded to whole pixels. Faces without those figures fall back to
// Qt's ascent plus descent.
int textLineHeight(const QFont& font);

// Width of one blank in `font`, in whole pixels, as Qt measures it.
//
// Both are known without loading the font for the window's own face; other
// faces are measured.
int blankWidth(const QFont& font);

// One line of plain text, shaped once: as wide as QFontMetrics::horizontalAdvance
// measures it, and drawn exactly as QPainter::drawText draws it left-aligned and
// vertically centred in a rectangle, without shaping it again.
class ShapedLine {
public:
    // False for texts that drawText would first rewrite or lay out otherwise
    // (mnemonics, tabs, line breaks, length variants, right-to-left), and for
    // trailing blanks, which it counts differently.
    static bool drawsAsIs(const QString& text);

    // `text` must draw as is.
    void shape(const QString& text, const QFont& font, const QPaintDevice* device);
    void clear();
    bool holds(const QString& text, const QFont& font) const;

    int width() const;
    void draw(QPainter& painter, const QRect& rect) const;

private:
    QTextLayout layout_;
    QFont font_;
    bool shaped_ = false;
};
