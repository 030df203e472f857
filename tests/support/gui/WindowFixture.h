#pragma once

// The main window as the application object builds it, fresh for each test
// and destroyed after it. A watchdog fails the test instead of hanging on a
// modal dialog, and no visible top-level window may be left over.

#include "tests/support/gui/ModalDialogWatchdog.h"
#include "ui/ConverterUnit.h"

#include <gtest/gtest.h>

#include <QApplication>

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until it is active.
    void showActive();

    // Form1, for the length of the test.
    TForm1* form = nullptr;

private:
    ModalDialogWatchdog watchdog_;
};
