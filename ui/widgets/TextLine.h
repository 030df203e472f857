#pragma once

#include <QFont>

// Height of one text line in `font` as the window was designed with: the
// face's ascent and descent for Windows (OS/2 usWinAscent, usWinDescent),
// each rounded to whole pixels. The window's own face is known without
// reading its tables; faces without those figures fall back to Qt's ascent
// plus descent.
int textLineHeight(const QFont& font);
