// The real box behind the seam: modal to the whole program, raised when
// asked, standing over the main window, and focus and active window back
// where they were once it closes.

#include "CommandFixture.h"

#include "app/TApplication.h"
#include "arith/MathErrors.h"
#include "tests/support/gui/RealBoxAnswerer.h"
#include "ui/ConverterUnit.h"
#include "ui/MessageBoxes.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The two ways a box is asked for: owned by the window and not raised, or without an owner and
// raised.
struct BoxRow {
    const char* name;
    bool ownedByTheWindow;
    bool bringToFront;
    friend void PrintTo(const BoxRow& row, std::ostream* out) { *out << row.name; }
};

class RealMessageBox : public WindowTest, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(RealMessageBox, IsApplicationModalAndGivesFocusBack) {
    showActive();
    // Gives the focus a known place before the box opens; the last check of the test looks for it
    // there.
    form->Edit5->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Edit5);

    const vantrel::MessageBoxRequest request{.caption = "Vantrel",
                                             .text = "Floating point overflow.",
                                             .icon = QMessageBox::Critical,
                                             .owner = GetParam().ownedByTheWindow ? form : nullptr,
                                             .bringToFront = GetParam().bringToFront};
    RealBoxAnswerer answerer;
    // Runs on the live box, since its modality, icon and buttons can be checked only while it
    // exists.
    answerer.whileShown = [&](QMessageBox& box, QLabel&) {
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        // Heard as what it marks, not as an unnamed picture.
        auto* icon = box.findChild<QLabel*>("qt_msgboxex_icon_label");
        // Leaves only this lambda on failure, so the box can still be answered and the test goes
        // on.
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(icon)->text(QAccessible::Name), "Error");
        // Only the raised box has to become the active window; for the other one nothing is
        // claimed.
        if (GetParam().bringToFront) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            EXPECT_EQ(QApplication::activeWindow(), &box);
        }
    };
    // Blocks until the answerer has closed the box, so the checks below see the state after it.
    EXPECT_EQ(vantrel::showMessageBox(request), QMessageBox::Ok);

    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes().front().caption, "Vantrel");
    EXPECT_EQ(answerer.boxes().front().text, "Floating point overflow.");
    // The owner is passed on as asked: the window in the first row, null in the second.
    EXPECT_EQ(answerer.boxes().front().owner, request.owner);
    // Activation arrives as an event after the box has closed, so it is waited for before the
    // active window and the focus are compared.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::activeWindow(), form);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit5);
}

INSTANTIATE_TEST_SUITE_P(Boxes, RealMessageBox,
                         ::testing::Values(BoxRow{"ErrorBoxOverTheWindow", true, false},
                                           BoxRow{"OwnerlessRaisedBox", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every box stands over the main window, whichever window is active.
class BoxOwner : public CommandTest {};

TEST_F(BoxOwner, DomainBoxThenFaultBoxBothStandOverTheMainWindow) {
    typeAll(example1Entries());
    // This value alone brings up the domain-error box, as the next test shows. The zero in Edit9
    // adds the division fault, and two boxes in this order mean that the calculation went on after
    // the first was answered.
    type(4, "0.8");
    type(9, "0");
    RealBoxAnswerer answerer;
    pressCalculate();

    ASSERT_EQ(answerer.boxes().size(), 2u);
    EXPECT_EQ(answerer.boxes()[0].text, "sqrt: DOMAIN error");
    EXPECT_EQ(answerer.boxes()[1].text, "Floating point division by zero.");
    for (const ShownBox& box : answerer.boxes()) {
        EXPECT_EQ(box.owner, Form1) << box.text.toStdString();
        // Having the right owner does not prove the position, so the centre of the box must also
        // lie within the window's frame.
        EXPECT_TRUE(Form1->frameGeometry().contains(box.frame.center()))
            << box.text.toStdString() << " centred at " << box.frame.center().x() << ","
            << box.frame.center().y();
    }
}

TEST_F(BoxOwner, IsTheMainWindowEvenWhileAnotherWindowIsActive) {
    typeAll(example1Entries());
    type(4, "0.8");
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    // A small window of its own with no parent, so it can be active in place of the main window.
    other.setGeometry(800, 600, 100, 80);
    other.show();
    other.activateWindow();
    // Without this wait the main window might still be active, and the test would not show that
    // the owner is independent of the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    // Reported directly to the application, as a fault that reached it would be. The recorder
    // answers at once, so no real box opens and takes the activation from the other window.
    Application->HandleException(std::make_exception_ptr(vantrel::EZeroDivide()));
    // The handler is called directly instead of clicking, so no mouse event reaches the main
    // window while the other one is active.
    Form1->BitBtn1Click(Form1->BitBtn1); // the domain-error box
    ASSERT_EQ(recorder.boxes().size(), 2u);
    EXPECT_EQ(recorder.boxes()[0].owner, Form1);
    EXPECT_EQ(recorder.boxes()[1].owner, Form1);
    other.close();
}

} // namespace
