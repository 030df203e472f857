/*
 * Lets real message boxes open and answers them from inside. The installed presenter queues
 * answer() on a zero timer and then blocks in execMessageBox; the box's event loop fires the
 * timer, which records the box and clicks OK. A count of open boxes, shared by all answerers, is
 * what boxOpen() reports.
 */
#include "tests/support/gui/RealBoxAnswerer.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

int openBoxes = 0;

} // namespace

RealBoxAnswerer::RealBoxAnswerer()
    : previous_(vantrel::setMessageBoxPresenter([this](const vantrel::MessageBoxRequest& request) {
          // The first thing the box's own loop does once the box is up.
          QTimer::singleShot(0, [this] { answer(); });
          // A count rather than a flag keeps boxOpen() true for the outer box when a nested one
          // closes.
          ++openBoxes;
          const auto button = vantrel::execMessageBox(request);
          --openBoxes;
          return button;
      })) {}

RealBoxAnswerer::~RealBoxAnswerer() {
    vantrel::setMessageBoxPresenter(previous_);
}

bool RealBoxAnswerer::boxOpen() {
    return openBoxes > 0;
}

void RealBoxAnswerer::answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        ADD_FAILURE() << "no message box came up";
        return;
    }
    QLabel* shown = nullptr;
    // Qt gives the label with the main text this object name, which sets it apart from the icon's
    // label.
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->objectName() == QLatin1String("qt_msgbox_label"))
            shown = label;
    if (!shown) {
        ADD_FAILURE() << "the box has no text label";
        box->button(QMessageBox::Ok)->click();
        return;
    }
    boxes_.push_back({box->windowTitle(), box->text(), box->textFormat(), shown->text(),
                      shown->textFormat(), shown->size(), box->parentWidget(),
                      box->frameGeometry()});
    if (whileShown)
        whileShown(*box, *shown);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
}
