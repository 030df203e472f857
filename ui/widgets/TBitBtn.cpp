#include "ui/widgets/TBitBtn.h"

#include <QKeyEvent>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TBitBtn::setGlyph(const QPixmap& glyph) {
    setIcon(QIcon(glyph));
    setIconSize(glyph.deviceIndependentSize().toSize());
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    // Outside a dialog QPushButton ignores Enter unless it is auto-default,
    // and auto-default would make it a dialog's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
