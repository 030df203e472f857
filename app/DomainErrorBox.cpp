/*
 * Routes the square root's domain errors into a message box by registering a reporter that builds
 * and shows it.
 */
#include "app/DomainErrorBox.h"

#include "calc/SquareRoot.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace vantrel {

MessageBoxRequest domainErrorBoxRequest(const std::string& text, QWidget* owner) {
    return {.caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
            .text = QString::fromStdString(text),
            .icon = QMessageBox::Critical,
            .owner = owner,
            .bringToFront = true};
}

void installDomainErrorBox(std::function<QWidget*()> owner) {
    // The reporter keeps `owner` and calls it at each error, so whatever it captures must stay
    // valid until the reporter is replaced.
    setDomainErrorReporter([owner = std::move(owner)](const std::string& text, int) {
        showMessageBox(domainErrorBoxRequest(text, owner()));
    });
}

void removeDomainErrorBox() {
    setDomainErrorReporter({});
}

} // namespace vantrel
