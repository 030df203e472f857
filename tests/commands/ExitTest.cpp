// Exit and the closing of the window end the message loop with code 0 once
// the events queued before them are handled.

#include "CommandFixture.h"

#include "app/TApplication.h"
#include "ui/ConverterUnit.h"

#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct Ending {
    const char* name;
    std::function<void()> end;
    // Found by googletest through argument lookup, so a failure prints the name and not the bytes
    // of the struct.
    friend void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }
};

class Endings : public CommandTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, HandleQueuedEventsThenLeaveTheLoopWithZero) {
    bool queuedHandled = false;
    // A hang here must fail the test, not stall the suite.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
        ADD_FAILURE() << "the loop did not end";
        // Any code but 0 would do: it ends the hung loop and fails the check on the result of exec
        // as well.
        QCoreApplication::exit(99);
    });
    deadline.start(10000);

    // Runs only once exec has started the loop. It queues a further event and asks for the end
    // straight after, so that event is still waiting when the ending begins. An ending that
    // dropped waiting events would leave queuedHandled false. The captured locals stay alive
    // because exec blocks until the loop ends.
    QTimer::singleShot(0, Form1, [&] {
        QMetaObject::invokeMethod(
            Form1, [&] { queuedHandled = true; }, Qt::QueuedConnection);
        GetParam().end();
    });
    EXPECT_EQ(Application->exec(), 0);
    EXPECT_TRUE(queuedHandled);
}

INSTANTIATE_TEST_SUITE_P(
    Exit, Endings,
    ::testing::Values(Ending{"ExitButton",
                             [] { QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton); }},
                      Ending{"ExitByKeyboard",
                             [] {
                                 // Space presses a button that has the focus, so this ending needs
                                 // no mouse.
                                 Form1->BitBtn2->setFocus();
                                 QTest::keyClick(Form1->BitBtn2, Qt::Key_Space);
                             }},
                      Ending{"WindowClosed", [] { Form1->close(); }},
                      Ending{"Terminate", [] { Application->Terminate(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandTest, ExitAsksNothing) {
    QTimer::singleShot(0, Form1, [] { QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton); });
    EXPECT_EQ(Application->exec(), 0);
    EXPECT_TRUE(recorder.boxes().empty());
}

} // namespace
