// The square root's domain error shows its own box through the seam and the
// calculation goes on with NaN.

#include "MessageBoxRecorder.h"

#include "calc/SquareRoot.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DomainErrorBox, ShowsOnceForANegativeRootAndGoesOn) {
    MessageBoxRecorder recorder;
    ModalDialogWatchdog watchdog;
    const long double root = vantrel::sqrt(-4.0);
    EXPECT_TRUE(std::isnan(root));
    ASSERT_EQ(recorder.boxes().size(), 1u);
    const vantrel::MessageBoxRequest& box = recorder.boxes().front();
    EXPECT_EQ(box.text, "sqrt: DOMAIN error");
    EXPECT_EQ(box.caption, "vantrel_app_test");
    EXPECT_EQ(box.caption, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(box.bringToFront);
}

TEST(DomainErrorBox, StaysAwayForZeroAndPositiveRoots) {
    MessageBoxRecorder recorder;
    EXPECT_EQ(vantrel::sqrt(-0.0), 0.0L);
    EXPECT_EQ(vantrel::sqrt(4.0), 2.0L);
    EXPECT_TRUE(recorder.boxes().empty());
}

} // namespace
