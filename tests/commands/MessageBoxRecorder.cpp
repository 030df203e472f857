/*
 * Keeps message boxes and stray dialogs from blocking a test. The recorder swaps the program's box
 * presenter for one that stores each request and answers OK, and puts the old one back when
 * destroyed. A dialog that bypasses the presenter is caught by the watchdog's timer, and a last
 * check finds windows still open.
 */
#include "MessageBoxRecorder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(vantrel::setMessageBoxPresenter([this](const vantrel::MessageBoxRequest& request) {
          // Stored before the hook runs, so the hook already finds this box in boxes().
          boxes_.push_back(request);
          if (whileOpen)
              whileOpen(request);
          return QMessageBox::Ok;
      })) {}

MessageBoxRecorder::~MessageBoxRecorder() {
    vantrel::setMessageBoxPresenter(previous_);
}

void expectDomainErrorBox(const vantrel::MessageBoxRequest& box) {
    EXPECT_EQ(box.text, "sqrt: DOMAIN error");
    EXPECT_EQ(box.caption, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(box.bringToFront);
}

ModalDialogWatchdog::ModalDialogWatchdog() {
    timer_.setInterval(100);
    // A modal dialog runs its own event loop, which still delivers this timeout.
    QObject::connect(&timer_, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        ADD_FAILURE() << "unexpected modal dialog \"" << modal->windowTitle().toStdString() << "\"";
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer_.start();
}

void expectNoWindowLeft() {
    // Lets pending events finish first, so a window about to close is not reported.
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        ADD_FAILURE() << "window left open: \"" << window->windowTitle().toStdString() << "\"";
        window->close();
    }
}
