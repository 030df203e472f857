// CreateForm: the reference names the form while it is being built, is null
// again when building fails, and the application owns what it created.

#include "MessageBoxRecorder.h"

#include "app/TApplication.h"
#include "calc/Exceptions.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TTestForm : public QWidget {
public:
    TTestForm();
    ~TTestForm() override { ++destroyed; }
    static inline int destroyed = 0;
};

class TFailingForm : public QWidget {
public:
    TFailingForm();
};

TTestForm* TestForm = nullptr;
TFailingForm* FailingForm = nullptr;
const void* seenWhileBuilding = nullptr;

TTestForm::TTestForm() {
    seenWhileBuilding = TestForm;
}

TFailingForm::TFailingForm() {
    seenWhileBuilding = FailingForm;
    new QWidget(this); // a child, to be released with the half-built form
    throw vantrel::EConvertError("building failed");
}

TEST(CreateForm, SetsTheReferenceBeforeBuildingAndOwnsTheForm) {
    seenWhileBuilding = nullptr;
    TTestForm::destroyed = 0;
    Application->CreateForm(TestForm);
    ASSERT_NE(TestForm, nullptr);
    EXPECT_EQ(seenWhileBuilding, TestForm);
    EXPECT_EQ(Application->MainForm(), TestForm);

    Application->DestroyForms();
    EXPECT_EQ(TestForm, nullptr);
    EXPECT_EQ(TTestForm::destroyed, 1);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(CreateForm, ResetsTheReferenceWhenBuildingFails) {
    seenWhileBuilding = nullptr;
    EXPECT_THROW(Application->CreateForm(FailingForm), vantrel::EConvertError);
    EXPECT_NE(seenWhileBuilding, nullptr);
    EXPECT_EQ(FailingForm, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    expectNoWindowLeft();
}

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
