#pragma once

// The real main window, built by the application object, shown on the
// offscreen platform and driven by QTest like a user would.

#include "tests/support/gui/MessageBoxRecorder.h"
#include "tests/support/gui/WindowFixture.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

class TEdit;

// One entry: the number of the field (1 for Edit1) and the text typed.
using Entry = std::pair<int, QString>;

class CommandTest : public WindowTest {
protected:
    void SetUp() override;

    // Replaces the text of Edit`number` by typing, as a user would.
    static void type(int number, const QString& text);
    static void typeAll(const std::vector<Entry>& entries);
    static void pressCalculate();
    static QStringList resultTexts();

    MessageBoxRecorder recorder;
};

// The inputs of the two worked examples, Edit1..Edit17.
std::vector<Entry> example1Entries();
std::vector<Entry> example2Entries();
