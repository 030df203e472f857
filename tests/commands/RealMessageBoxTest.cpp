// The real box behind the seam: modal to the whole program, raised when
// asked, and focus and active window back where they were once it closes.

#include "tests/support/gui/MessageBoxRecorder.h"
#include "tests/support/gui/ModalDialogWatchdog.h"

#include "app/TApplication.h"
#include "ui/ConverterUnit.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct BoxRow {
    const char* name;
    bool ownedByTheWindow;
    bool bringToFront;
    friend void PrintTo(const BoxRow& row, std::ostream* out) { *out << row.name; }
};

class RealMessageBox : public ::testing::TestWithParam<BoxRow> {};

TEST_P(RealMessageBox, IsApplicationModalAndGivesFocusBack) {
    Application->CreateForm(Form1);
    Form1->show();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    Form1->Edit5->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Form1->Edit5);

    vantrel::MessageBoxRequest request;
    request.caption = "Vantrel";
    request.text = "Floating point overflow.";
    request.icon = QMessageBox::Critical;
    request.buttons = QMessageBox::Ok;
    request.modality = Qt::ApplicationModal;
    request.owner = GetParam().ownedByTheWindow ? Form1 : nullptr;
    request.bringToFront = GetParam().bringToFront;

    bool seen = false;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->windowTitle(), "Vantrel");
        EXPECT_EQ(box->text(), "Floating point overflow.");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box->parentWidget(), request.owner);
        if (GetParam().bringToFront) {
            EXPECT_EQ(QApplication::activeWindow(), box);
        }
        box->button(QMessageBox::Ok)->click();
    });
    closer.start();
    EXPECT_EQ(vantrel::execMessageBox(request), QMessageBox::Ok);
    closer.stop();

    EXPECT_TRUE(seen);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_EQ(QApplication::activeWindow(), Form1);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit5);

    Application->destroyForms();
    expectNoWindowLeft();
}

INSTANTIATE_TEST_SUITE_P(Boxes, RealMessageBox,
                         ::testing::Values(BoxRow{"ErrorBoxOverTheWindow", true, false},
                                           BoxRow{"DomainBoxWithoutOwner", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
