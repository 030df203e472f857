/*
 * Creates the main window before each test and destroys it afterwards, keeping the global Form1 in
 * step with it.
 */
#include "tests/layout/WindowFixture.h"

#include <QTest>
#include <QToolTip>

void WindowTest::SetUp() {
    form = std::make_unique<TForm1>();
    Form1 = form.get();

    watchdog_.setInterval(50);
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
        // A modal box runs its own event loop, in which this timer still fires; closing the box
        // lets the blocked test go on.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    watchdog_.start();
}

void WindowTest::TearDown() {
    watchdog_.stop();
    QToolTip::hideText();
    form.reset();
    Form1 = nullptr;
    QCoreApplication::processEvents();
    // Tooltip windows are exempt, as one may still be on its way out after hideText.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && !(w->windowFlags() & Qt::ToolTip))
            << "left over: " << w->metaObject()->className();
}

void WindowTest::showActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}
