#include "app/ErrorMessageBox.h"

namespace vantrel {

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

MessageBoxRequest errorBoxRequest(const Exception& error, const QString& caption, QWidget* owner) {
    MessageBoxRequest request;
    request.caption = caption;
    request.text = QString::fromStdString(errorBoxText(error.message()));
    request.icon = QMessageBox::Critical;
    request.buttons = QMessageBox::Ok;
    request.modality = Qt::ApplicationModal;
    request.owner = owner;
    return request;
}

} // namespace vantrel
