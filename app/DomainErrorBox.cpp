#include "app/DomainErrorBox.h"

#include "calc/SquareRoot.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vantrel {

MessageBoxRequest domainErrorBoxRequest(const std::string& text) {
    return {.caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
            .text = QString::fromStdString(text),
            .icon = QMessageBox::Critical,
            .bringToFront = true};
}

void installDomainErrorBox() {
    setDomainErrorReporter(
        [](const std::string& text, int) { showMessageBox(domainErrorBoxRequest(text)); });
}

void removeDomainErrorBox() {
    setDomainErrorReporter({});
}

} // namespace vantrel
