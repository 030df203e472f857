/*
 * Draws a label and then a frame over it: a dark outline with a raised panel inside.
 */
#include "ui/widgets/TStaticText.h"

#include <QPainter>
#include <qdrawutil.h>

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    // Keeps the text clear of the frame, which is painted after it.
    setContentsMargins(frameWidth, frameWidth, frameWidth, frameWidth);
}

void TStaticText::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    const QRect outer = rect();
    qDrawPlainRect(&painter, outer, palette().color(QPalette::Shadow), 1);
    // Inset by one pixel so that the outline stays visible.
    qDrawWinPanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false);
}
