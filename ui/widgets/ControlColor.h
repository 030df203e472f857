#pragma once

#include <QColor>

class QWidget;

// A control's colour is the palette colour of its background role (Window
// for the form and labels, Base for edits); its text colour that of its
// foreground role (WindowText, Text). Set on the control alone, so that the
// children of the form keep inheriting the rest of the platform palette.
void setControlColor(QWidget* control, const QColor& color);
QColor controlColor(const QWidget* control);
void setControlTextColor(QWidget* control, const QColor& color);
