#pragma once

// The fixed artwork of the window, built into the program. Each call loads a
// stored picture; nothing is drawn at run time. Needs a QGuiApplication.

#include <QIcon>
#include <QPixmap>

// The circuit diagram, 300 x 162, opaque.
QPixmap circuitDiagram();

// The button glyphs, 144 x 42 and 117 x 43. The colour of the bottom-left
// pixel (white) is transparent, so the button face shows around the ellipse.
QPixmap calculateGlyph();
QPixmap exitGlyph();

// The 32 x 32 icon for the window and the application, fully opaque.
QIcon applicationIcon();
