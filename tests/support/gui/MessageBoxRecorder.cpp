/*
 * Swaps the program's message-box presenter for one that stores each request and answers OK at
 * once, then puts the earlier presenter back on destruction.
 */
#include "tests/support/gui/MessageBoxRecorder.h"

#include "app/TApplication.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(vantrel::setMessageBoxPresenter([this](const vantrel::MessageBoxRequest& request) {
          boxes_.push_back(request);
          // The request is already stored here, so the hook finds it as the last entry of boxes().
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
    EXPECT_EQ(box.owner, Application->mainForm());
    EXPECT_TRUE(box.bringToFront);
}
