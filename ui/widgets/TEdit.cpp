#include "ui/widgets/TEdit.h"

#include <QFocusEvent>

#include <limits>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    // QLineEdit cuts texts at 32767 characters by default; fields have no limit.
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // A field that has never had the focus and gets it with the window's
    // activation is the first focus of a newly opened window. Later
    // activations only bring back the focus the window had.
    const bool firstOpening = reason == Qt::ActiveWindowFocusReason && !hadFocus_;
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || firstOpening)
        selectAll();
    hadFocus_ = true;
}
