#include "ui/widgets/TForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setAutoFillBackground(true);
}

void TForm::setScreenPosition(QPoint position) {
    screenPosition_ = position;
    const qreal ratio = screen()->devicePixelRatio();
    move(qRound(position.x() / ratio), qRound(position.y() / ratio));
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_ || event->spontaneous())
        return;
    placed_ = true;
    // Shown but not yet mapped: the window manager takes the position the
    // window has when it is mapped. The frame's corner is meant, as Qt has
    // told the window manager through the window's gravity.
    // Other platforms (offscreen among them) may offer an X11 interface too.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        screen()->devicePixelRatio() == 1.0)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const std::uint32_t corner[] = {static_cast<std::uint32_t>(screenPosition_.x()),
                                    static_cast<std::uint32_t>(screenPosition_.y())};
    xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    xcb_flush(x11->connection());
}
