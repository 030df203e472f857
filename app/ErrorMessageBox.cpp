/*
 * Turns an Exception into box text, leaving the rest to the QString overload.
 */
#include "app/ErrorMessageBox.h"

namespace vantrel {

MessageBoxRequest errorBoxRequest(const Exception& error, const QString& caption, QWidget* owner) {
    return errorBoxRequest(QString::fromStdString(errorBoxText(error.message())), caption, owner);
}

} // namespace vantrel
