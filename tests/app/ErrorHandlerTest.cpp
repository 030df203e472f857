// The application's error handler and the guard that feeds it: what each
// kind of error shows, and that the loop carries on after it.

#include "tests/support/gui/MessageBoxRecorder.h"
#include "tests/support/gui/ModalDialogWatchdog.h"

#include "app/TApplication.h"
#include "arith/MathErrors.h"
#include "ui/EventGuard.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// Sends each row of a table of raisers to the application's error handler by three routes: a
// direct call with the caught exception, a throw out of an event handler run by the event loop,
// and a call through vantrel::runGuarded. A recorder collects the message boxes, and each route
// compares them with the text the row expects. A separate test at the end checks that the caption
// follows the application's title.
struct ErrorRow {
    const char* name;
    std::function<void()> raise;
    std::optional<QString> shown; // nothing: no box at all
    friend void PrintTo(const ErrorRow& row, std::ostream* out) { *out << row.name; }
};

class ErrorHandler : public ::testing::TestWithParam<ErrorRow> {
protected:
    void expectShown() {
        const auto& expected = GetParam().shown;
        if (!expected) {
            // An error with no expected text must leave no box, which differs from a row whose
            // text is empty: that one still needs its box.
            EXPECT_TRUE(recorder.boxes().empty());
            return;
        }
        // The fatal assertion leaves this method when there is no box, so front() below is never
        // called on an empty list.
        ASSERT_EQ(recorder.boxes().size(), 1u);
        const vantrel::MessageBoxRequest& box = recorder.boxes().front();
        EXPECT_EQ(box.text, *expected);
        EXPECT_EQ(box.caption, "Vantrel");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.modality, Qt::ApplicationModal);
    }

    MessageBoxRecorder recorder;
    ModalDialogWatchdog watchdog;
};

TEST_P(ErrorHandler, ShowsWhatTheErrorSays) {
    try {
        GetParam().raise();
        // FAIL returns from the test, so a raiser that throws nothing is not judged by the boxes
        // as well.
        FAIL() << "nothing was raised";
    } catch (...) {
        // The catch takes any type, the thrown int included, and current_exception hands it on
        // without naming it.
        Application->HandleException(std::current_exception());
    }
    expectShown();
}

// An error escaping an event handler reaches the handler through the guard
// in notify, and the next event is still delivered.
class Thrower : public QObject {
public:
    explicit Thrower(std::function<void()> raise) : raise_(std::move(raise)) {}
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the throw, as nothing after raise_ runs when it throws.
        ++handled;
        raise_();
        return true;
    }

private:
    std::function<void()> raise_;
};

TEST_P(ErrorHandler, ReachesItFromAnEventAndTheLoopGoesOn) {
    Thrower thrower(GetParam().raise);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // The second event is what shows that the first error did not stop delivery. The queue takes
    // ownership of both, hence new.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(thrower.handled, 2);
    if (GetParam().shown) {
        ASSERT_EQ(recorder.boxes().size(), 2u);
        EXPECT_EQ(recorder.boxes().back().text, *GetParam().shown);
    } else {
        EXPECT_TRUE(recorder.boxes().empty());
    }
}

TEST_P(ErrorHandler, ReachesItFromAGuardedHandler) {
    vantrel::runGuarded(GetParam().raise);
    expectShown();
}

// A message without closing punctuation gains a full stop, while "Stop!" stays as it is. Errors
// from outside the application's own classes show an empty text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorHandler,
    ::testing::Values(
        ErrorRow{"EAbort", [] { throw vantrel::EAbort(); }, std::nullopt},
        ErrorRow{"EConvertError",
                 [] { throw vantrel::EConvertError("'x' is not a valid floating point value"); },
                 "'x' is not a valid floating point value."},
        ErrorRow{"EZeroDivide", [] { throw vantrel::EZeroDivide(); },
                 "Floating point division by zero."},
        ErrorRow{"EInvalidOp", [] { throw vantrel::EInvalidOp(); },
                 "Invalid floating point operation."},
        ErrorRow{"ExceptionEndingInBang", [] { throw vantrel::Exception("Stop!"); }, "Stop!"},
        ErrorRow{"StdException", [] { throw std::runtime_error("boom"); }, ""},
        ErrorRow{"BadAlloc", [] { throw std::bad_alloc(); }, ""},
        ErrorRow{"NotAnException", [] { throw 42; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(ErrorBoxCaption, IsTheCurrentTitle) {
    MessageBoxRecorder recorder;
    const QString title = Application->title();
    Application->setTitle(QStringLiteral("Renamed"));
    Application->HandleException(std::make_exception_ptr(vantrel::EOverflow()));
    // Put back before the assertions, as a failing ASSERT_EQ would leave the test with the title
    // still changed.
    Application->setTitle(title);
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(recorder.boxes().front().caption, "Renamed");
    EXPECT_EQ(recorder.boxes().front().text, "Floating point overflow.");
}

} // namespace
