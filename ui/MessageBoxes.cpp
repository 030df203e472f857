#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace vantrel {
namespace {

MessageBoxPresenter& currentPresenter() {
    static MessageBoxPresenter presenter = execMessageBox;
    return presenter;
}

} // namespace

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter) {
    if (!presenter)
        presenter = execMessageBox;
    return std::exchange(currentPresenter(), std::move(presenter));
}

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request) {
    return currentPresenter()(request);
}

QMessageBox::StandardButton execMessageBox(const MessageBoxRequest& request) {
    const QPointer<QWidget> activeWindow = QApplication::activeWindow();
    const QPointer<QWidget> focusWidget = QApplication::focusWidget();

    QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.owner);
    box.setWindowModality(request.modality);
    if (request.bringToFront) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    box.hide();

    if (activeWindow)
        activeWindow->activateWindow();
    if (focusWidget)
        focusWidget->setFocus(Qt::ActiveWindowFocusReason);
    return answer;
}

} // namespace vantrel
