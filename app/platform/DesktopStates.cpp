#include "app/platform/DesktopStates.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace vantrel {
namespace {

// The native window's state, which changes as the request is made; the
// widget's follows later, through an event.
bool sizedByDesktop(const QWidget& window) {
    const QWindow* native = window.windowHandle();
    return native && native->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

// Back in the normal state the window is fixed again, but only once the
// desktop has resized it: until the compositor's configure for the normal
// state arrives, the maximised geometry still binds.
class FixedAgainWhenNormal : public QObject {
public:
    FixedAgainWhenNormal(QWidget& window, QSize fixed) : QObject(&window), fixed_(fixed) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize && !sizedByDesktop(*window) &&
            window->maximumSize() != fixed_)
            window->setFixedSize(fixed_);
        return false;
    }

private:
    QSize fixed_;
};

} // namespace

void followDesktopStates(QWidget& window) {
    QWindow* native = window.windowHandle();
    if (!native)
        return;
    window.installEventFilter(new FixedAgainWhenNormal(window, window.minimumSize()));
    // The request leaves for the compositor before its configure comes
    // back, and this runs as the request is made: the size hints are lifted
    // in time for the configured size to be taken.
    QObject::connect(native, &QWindow::windowStateChanged, &window, [&window] {
        if (sizedByDesktop(window))
            window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    });
}

} // namespace vantrel
