#include "ui/widgets/TLabel.h"

#include "ui/widgets/TextLine.h"

#include <QEvent>
#include <QPainter>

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
    int width;
    if (text().isEmpty()) {
        width = blankWidth(font());
        shaped_.clear();
    } else if (ShapedLine::drawsAsIs(text())) {
        shaped_.shape(text(), font(), this);
        width = shaped_.width();
    } else {
        width = fontMetrics().horizontalAdvance(text());
        shaped_.clear();
    }
    resize(width, textLineHeight(font()));
}

void TLabel::paintEvent(QPaintEvent* event) {
    // An empty label without a frame shows its background alone, which the
    // widget has already filled: the twelve results before the first
    // Calculate.
    if (text().isEmpty() && frameWidth() == 0 && pixmap().isNull())
        return;
    // A measured caption in the plain case is drawn from its measuring;
    // anything else as QLabel draws it.
    if (!shaped_.holds(text(), font()) || textFormat() != Qt::PlainText || !isEnabled() ||
        frameWidth() != 0 || margin() != 0 || indent() >= 0 ||
        alignment() != (Qt::AlignLeft | Qt::AlignVCenter)) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    shaped_.draw(painter, contentsRect());
}
