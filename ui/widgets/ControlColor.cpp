#include "ui/widgets/ControlColor.h"

#include <QPalette>
#include <QWidget>

namespace {

void setRoleColor(QWidget* control, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = control->palette();
    palette.setColor(role, color);
    control->setPalette(palette);
}

} // namespace

void setControlColor(QWidget* control, const QColor& color) {
    setRoleColor(control, control->backgroundRole(), color);
}

QColor controlColor(const QWidget* control) {
    return control->palette().color(control->backgroundRole());
}

void setControlTextColor(QWidget* control, const QColor& color) {
    setRoleColor(control, control->foregroundRole(), color);
}
