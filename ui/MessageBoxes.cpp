#include "ui/MessageBoxes.h"

#include "calc/Hook.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace vantrel {
namespace {

Hook<QMessageBox::StandardButton(const MessageBoxRequest&)>& presenter() {
    static Hook<QMessageBox::StandardButton(const MessageBoxRequest&)> hook(execMessageBox);
    return hook;
}

} // namespace

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter replacement) {
    return presenter().install(std::move(replacement));
}

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request) {
    return presenter()(request);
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
