#include "app/ErrorMessageBox.h"

namespace vantrel {

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

MessageBoxRequest errorBoxRequest(const Exception& error, const QString& caption, QWidget* owner) {
    return {.caption = caption,
            .text = QString::fromStdString(errorBoxText(error.message())),
            .icon = QMessageBox::Critical,
            .owner = owner};
}

} // namespace vantrel
