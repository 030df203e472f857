#include "app/DomainErrorBox.h"

#include "calc/SquareRoot.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vantrel {

MessageBoxRequest domainErrorBoxRequest(const std::string& text) {
    MessageBoxRequest request;
    request.caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    request.text = QString::fromStdString(text);
    request.icon = QMessageBox::Critical;
    request.buttons = QMessageBox::Ok;
    request.modality = Qt::ApplicationModal;
    request.owner = nullptr;
    request.bringToFront = true;
    return request;
}

void installDomainErrorBox() {
    setDomainErrorReporter(
        [](const std::string& text, int) { showMessageBox(domainErrorBoxRequest(text)); });
}

void removeDomainErrorBox() {
    setDomainErrorReporter({});
}

} // namespace vantrel
