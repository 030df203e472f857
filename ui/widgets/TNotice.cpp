#include "ui/widgets/TNotice.h"

TNotice::TNotice(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
}

void TNotice::announce(const QString& message) {
    // Hidden first: only a notice that appears is spoken, not one that
    // changes its text.
    hide();
    setAccessibleName(message);
    show();
}
