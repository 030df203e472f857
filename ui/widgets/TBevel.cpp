/*
 * Sets QFrame up as a thin sunken panel outside the tab order.
 */
#include "ui/widgets/TBevel.h"

TBevel::TBevel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
}
