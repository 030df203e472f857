// CreateForm: the reference names the form once it is built, is null while
// building and after a failed build, and the application owns what it
// created.

#include "tests/support/gui/ModalDialogWatchdog.h"

#include "app/TApplication.h"
#include "errors/Exceptions.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

class TTestForm : public QWidget {
public:
    TTestForm();
    ~TTestForm() override { ++destroyed; }
    // Shared by all instances and not reset between tests, so a test that counts destructions sets
    // it to 0 first.
    static inline int destroyed = 0;
};

class TFailingForm : public QWidget {
public:
    TFailingForm();
};

// The references live at namespace scope because the constructors take no arguments and must read
// them while CreateForm is still running.
TTestForm* TestForm = nullptr;
TFailingForm* FailingForm = nullptr;
const void* seenWhileBuilding = nullptr;

TTestForm::TTestForm() {
    // Reads TestForm whichever reference is being filled: while `second` is built, this sees the
    // first form, not null.
    seenWhileBuilding = TestForm;
}

TFailingForm::TFailingForm() {
    seenWhileBuilding = FailingForm;
    new QWidget(this); // a child, to be released with the half-built form
    throw vantrel::EConvertError("building failed");
}

TEST(CreateForm, NamesTheBuiltFormAndOwnsIt) {
    // Its own address serves as a value that cannot be null, so the null check below passes only
    // if the constructor ran and stored what it saw.
    seenWhileBuilding = &seenWhileBuilding;
    TTestForm::destroyed = 0;
    Application->CreateForm(TestForm);
    ASSERT_NE(TestForm, nullptr);
    EXPECT_EQ(seenWhileBuilding, nullptr) << "named before it was built";
    EXPECT_EQ(Application->mainForm(), TestForm);

    // The application object outlives the test, so the forms must go here: the failed-build test
    // expects mainForm() to be null.
    Application->destroyForms();
    EXPECT_EQ(TestForm, nullptr);
    EXPECT_EQ(TTestForm::destroyed, 1);
    EXPECT_EQ(Application->mainForm(), nullptr);
}

TEST(CreateForm, LeavesTheReferenceNullWhenBuildingFails) {
    seenWhileBuilding = &seenWhileBuilding;
    EXPECT_THROW(Application->CreateForm(FailingForm), vantrel::EConvertError);
    EXPECT_EQ(seenWhileBuilding, nullptr);
    EXPECT_EQ(FailingForm, nullptr);
    EXPECT_EQ(Application->mainForm(), nullptr);
    expectNoWindowLeft();
}

TEST(CreateForm, TwoFormsAreDestroyedNewestFirstAndBothReferencesCleared) {
    TTestForm* second = nullptr;
    TTestForm::destroyed = 0;
    Application->CreateForm(TestForm);
    Application->CreateForm(second);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Application->mainForm(), TestForm) << "the first form is the main window";
    std::vector<QObject*> order;
    for (QObject* form : {static_cast<QObject*>(TestForm), static_cast<QObject*>(second)})
        QObject::connect(form, &QObject::destroyed,
                         [&order](QObject* gone) { order.push_back(gone); });
    // Copied before destroyForms(), which sets both references to null; building the list
    // afterwards would compare against two nulls.
    const std::vector<QObject*> expected = {second, TestForm};

    Application->destroyForms();
    EXPECT_EQ(order, expected);
    EXPECT_EQ(TestForm, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(TTestForm::destroyed, 2);
}

// Both calls are posted before the loop starts and are delivered in posting order, so the flag is
// set before Terminate() runs. Without the second call, exec() would not return.
TEST(Terminate, HandlesQueuedEventsThenEndsTheLoopWithZero) {
    bool queuedHandled = false;
    QMetaObject::invokeMethod(
        Application, [&] { queuedHandled = true; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        Application, [] { Application->Terminate(); }, Qt::QueuedConnection);
    EXPECT_EQ(Application->exec(), 0);
    EXPECT_TRUE(queuedHandled);
}

} // namespace
