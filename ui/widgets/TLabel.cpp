#include "ui/widgets/TLabel.h"

#include "ui/widgets/TextLine.h"

#include <QEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    fitToText();
}

void TLabel::setText(const QString& text) {
    QLabel::setText(text);
    fitToText();
}

void TLabel::setAutoSize(bool on) {
    autoSize_ = on;
    fitToText();
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void TLabel::fitToText() {
    if (!autoSize_)
        return;
    // An empty label measures as one blank. Grows rightwards: the top-left
    // corner stays where it was placed.
    const int width =
        text().isEmpty() ? blankWidth(font()) : fontMetrics().horizontalAdvance(text());
    resize(width, textLineHeight(font()));
}
