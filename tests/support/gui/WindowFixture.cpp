#include "tests/support/gui/WindowFixture.h"

#include "app/TApplication.h"

#include <QTest>

void WindowTest::SetUp() {
    Application->CreateForm(Form1);
    form = Form1;
    ASSERT_NE(form, nullptr);
}

void WindowTest::TearDown() {
    Application->destroyForms();
    EXPECT_EQ(Form1, nullptr);
    form = nullptr;
    expectNoWindowLeft();
}

void WindowTest::showActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}
