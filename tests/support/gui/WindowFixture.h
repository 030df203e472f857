#pragma once

// The main window as the application object builds it, fresh for each test
// and destroyed after it. A watchdog fails the test instead of hanging on a
// modal dialog, and no visible top-level window may be left over.

#include "calc/ConverterInputs.h"
#include "tests/support/gui/ModalDialogWatchdog.h"
#include "ui/ConverterUnit.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <QApplication>

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until it is active.
    void showActive();

    // Puts the texts of `design` into Edit1..Edit17, as pasted.
    void enter(const vantrel::ConverterInputs& design);

    // Form1, for the length of the test.
    TForm1* form = nullptr;

private:
    ModalDialogWatchdog watchdog_;
};

// The texts a user types for `design`, Edit1..Edit17: each input with up to
// seven significant digits, which give back the same single.
QStringList entryTexts(const vantrel::ConverterInputs& design);
