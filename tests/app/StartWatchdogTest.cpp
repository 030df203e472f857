// The start's watchdog holds Qt's messages while the start is watched and
// writes them, once each and in order, when the first frame of a window has
// been drawn; until then nothing of them reaches standard error.

#include "app/platform/StartWatchdog.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(StartWatchdog, HoldsQtsMessagesUntilTheFirstFrame) {
    vantrel::StartWatchdog watchdog;
    watchdog.platformStarted(*QCoreApplication::instance());

    testing::internal::CaptureStderr();
    qWarning("first held message");
    qWarning("second held message");
    QCoreApplication::processEvents();
    const std::string beforeFrame = testing::internal::GetCapturedStderr();
    EXPECT_EQ(beforeFrame, "") << "written before any frame";

    testing::internal::CaptureStderr();
    QWidget window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100); // the paint, then the queued end of the watch
    qWarning("message after the frame");
    const std::string afterFrame = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(afterFrame, "first held message"), 1u) << afterFrame;
    EXPECT_EQ(occurrences(afterFrame, "second held message"), 1u) << afterFrame;
    EXPECT_LT(afterFrame.find("first held message"), afterFrame.find("second held message"));
    EXPECT_EQ(occurrences(afterFrame, "message after the frame"), 1u)
        << "Qt's own handler is not back: " << afterFrame;
}

} // namespace
