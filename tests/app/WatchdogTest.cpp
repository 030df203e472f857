// The GUI tests' watchdog turns a modal dialog that bypasses the seam into
// a failure instead of a hang.

#include "tests/support/gui/ModalDialogWatchdog.h"

#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(ModalDialogWatchdog, FailsAndClosesAnUnexpectedDialog) {
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDialogWatchdog watchdog;
            QMessageBox box(QMessageBox::Information, "Stray", "not through the seam");
            box.exec();
        },
        "unexpected modal dialog \"Stray\"");
    expectNoWindowLeft();
}

} // namespace
