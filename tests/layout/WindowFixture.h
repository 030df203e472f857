#pragma once

#include "ui/ConverterUnit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <memory>

// Builds a fresh main window for each test. A watchdog fails the test instead of
// hanging when a modal box comes up, and no visible top-level window may be
// left over.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until it is active.
    void showActive();

    std::unique_ptr<TForm1> form;

private:
    QTimer watchdog_;
};
