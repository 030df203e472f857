/*
 * Turns the outcome of a press into a message box request without showing it; the kind of box
 * decides the caption and whether it is brought to the front.
 */
#include "ui/ErrorBoxes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vantrel {

MessageBoxRequest domainErrorBoxRequest(const QString& text, QWidget* owner) {
    // fileName() drops the folder: /opt/tools/calc gives calc.
    return {.caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
            .text = text,
            .icon = QMessageBox::Critical,
            .owner = owner,
            .bringToFront = true};
}

MessageBoxRequest errorBoxRequest(const QString& text, const QString& caption, QWidget* owner) {
    // Buttons and modality keep the request's defaults, and bringToFront stays false.
    return {.caption = caption, .text = text, .icon = QMessageBox::Critical, .owner = owner};
}

MessageBoxRequest pressBoxRequest(const PressBox& box, QWidget* owner) {
    const QString text = QString::fromStdString(box.text);
    if (box.kind == PressBoxKind::DomainError)
        return domainErrorBoxRequest(text, owner);
    // The application's title is Qt's application name.
    return errorBoxRequest(text, QCoreApplication::applicationName(), owner);
}

} // namespace vantrel
