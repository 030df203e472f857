// A fixed-size window that a desktop maximises: it takes the size given
// from the moment the state is asked for, and is fixed again only once the
// desktop has given the normal size back, not as the request to restore is
// made (a Wayland compositor holds it to the maximised size until then).

#include "app/platform/DesktopStates.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

constexpr QSize kFixed(741, 501);
constexpr QSize kUnbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

TEST(DesktopStates, MaximisedTakesTheSizeGivenAndIsFixedAgainOnceRestored) {
    QWidget window;
    window.setFixedSize(kFixed);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    vantrel::followDesktopStates(window);
    QWindow* native = window.windowHandle();

    native->setWindowStates(Qt::WindowMaximized);
    EXPECT_EQ(window.maximumSize(), kUnbounded) << "still fixed when the configure comes";
    EXPECT_EQ(window.minimumSize(), kFixed);
    // The platform's configure (offscreen ignores the size hints, so what
    // Wayland does with them is for the smoke test under weston).
    QCoreApplication::processEvents();

    native->setWindowStates(Qt::WindowNoState);
    EXPECT_EQ(window.maximumSize(), kUnbounded) << "fixed before the desktop restored the size";
    QCoreApplication::processEvents(); // the configure for the normal state
    EXPECT_EQ(window.maximumSize(), kFixed);
    EXPECT_EQ(window.size(), kFixed);

    native->setWindowStates(Qt::WindowFullScreen);
    EXPECT_EQ(window.maximumSize(), kUnbounded);
}

} // namespace
