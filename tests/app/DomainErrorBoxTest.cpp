// The square root's domain error shows its own box through the seam and the
// calculation goes on with NaN.

#include "tests/support/gui/MessageBoxRecorder.h"
#include "tests/support/gui/ModalDialogWatchdog.h"

#include "calc/SquareRoot.h"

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
    EXPECT_EQ(box.caption, "vantrel_app_test");
    expectDomainErrorBox(box);
}

TEST(DomainErrorBox, StaysAwayForZeroAndPositiveRoots) {
    MessageBoxRecorder recorder;
    EXPECT_EQ(vantrel::sqrt(-0.0), 0.0L);
    EXPECT_EQ(vantrel::sqrt(4.0), 2.0L);
    EXPECT_TRUE(recorder.boxes().empty());
}

} // namespace
