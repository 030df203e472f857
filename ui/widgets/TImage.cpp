/*
 * Keeps a pixmap and paints it unscaled; a null one leaves just the background.
 */
#include "ui/widgets/TImage.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

// At a ratio of 2, a picture 300 pixels wide covers 150 units of the widget.
void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    // One picture pixel per device pixel, whatever the screen's scale.
    if (picture_.devicePixelRatio() != devicePixelRatioF())
        picture_.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}
