#pragma once

#include <QColor>

class QWidget;

// A control's colour is the palette colour of its background role (Window
// for the form and labels, Base for edits); its text colour that of its
// foreground role (WindowText, Text). Set on the control alone, so that the
// children of the form keep inheriting the rest of the platform palette.
void setControlColor(QWidget* control, const QColor& color);
QColor controlColor(const QWidget* control);
// Both at once: the control's palette is set once, not once for each.
void setControlColors(QWidget* control, const QColor& color, const QColor& textColor);

// The contrast ratio of two colours as WCAG 2 defines it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// A text colour that reads on `background`: `preferred` where it stands at
// 4.5:1 or better, else black or white, whichever stands out more.
QColor readableOn(const QColor& background, const QColor& preferred);
