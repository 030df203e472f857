#pragma once

#include <QFont>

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
