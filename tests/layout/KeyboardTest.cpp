// Focus and keys in the main window.

#include "tests/support/gui/WindowFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// In an empty field the selection and the text are both empty and so equal; asking hasSelectedText
// as well makes such a field count as not selected.
bool wholeTextSelected(const TEdit* edit) {
    return edit->hasSelectedText() && edit->selectedText() == edit->text();
}

// The order Tab is expected to follow: the 17 entry fields as entryFields lists them, then the two
// buttons, 19 stops in all. The form keeps ownership of the widgets.
std::vector<QWidget*> tabStops(const TForm1& form) {
    const std::array<TEdit*, 17> fields = form.entryFields();
    std::vector<QWidget*> stops(fields.begin(), fields.end());
    stops.push_back(form.BitBtn1);
    stops.push_back(form.BitBtn2);
    return stops;
}

TEST_F(WindowTest, OpeningFocusesEdit1WithItsTextSelected) {
    showActive();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    EXPECT_TRUE(wholeTextSelected(form->Edit1));
}

TEST_F(WindowTest, TabCyclesForwardSelectingEachField) {
    showActive();
    const std::vector<QWidget*> stops = tabStops(*form);
    // Focus is expected to start at stop 0, so the number of tabs is the index of the next stop,
    // wrapped: step 18 gives the second button and step 19 gives 19 % 19 = 0, the start again.
    for (std::size_t step = 1; step <= stops.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* expected = stops[step % stops.size()];
        // A wrong stop ends the test, since each later step starts from wherever the focus now is.
        ASSERT_EQ(QApplication::focusWidget(), expected) << "after " << step << " tabs";
        if (auto* edit = qobject_cast<TEdit*>(expected)) {
            EXPECT_TRUE(wholeTextSelected(edit)) << "after " << step << " tabs";
        }
    }
}

TEST_F(WindowTest, ShiftTabCyclesBackwardSelectingEachField) {
    showActive();
    const std::vector<QWidget*> stops = tabStops(*form);
    for (std::size_t step = 1; step <= stops.size(); ++step) {
        // Qt reports Shift+Tab as Key_Backtab, with the Shift modifier still set.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Counts down from the end: step 1 gives (19 - 1) % 19 = 18, the second button, and step
        // 19 gives 0.
        QWidget* expected = stops[(stops.size() - step) % stops.size()];
        ASSERT_EQ(QApplication::focusWidget(), expected) << "after " << step << " back-tabs";
        if (auto* edit = qobject_cast<TEdit*>(expected)) {
            EXPECT_TRUE(wholeTextSelected(edit)) << "after " << step << " back-tabs";
        }
    }
}

TEST_F(WindowTest, TabbingIntoAChangedFieldSelectsTheChangedText) {
    showActive();
    form->Edit2->setText(QStringLiteral("12,5e3"));
    form->Edit2->setCursorPosition(2);
    // Start 1 and length 2 pick out "2,"; tabbing in must widen this to the whole text.
    form->Edit2->setSelection(1, 2); // a partial selection left from before
    QTest::keyClick(form->Edit1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Edit2);
    EXPECT_EQ(form->Edit2->selectedText(), QStringLiteral("12,5e3"));
}

TEST_F(WindowTest, MouseClickOnlyPlacesTheCaret) {
    showActive();
    // Edit1 has the focus at the start and so comes last: each click then brings the focus in from
    // another field, which is when a selection could appear.
    for (TEdit* edit : {form->Edit3, form->Edit13, form->Edit1}) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), edit);
        EXPECT_FALSE(edit->hasSelectedText());
    }
}

TEST_F(WindowTest, ReturningToTheWindowKeepsTheCaretAsItWas) {
    showActive();
    QTest::mouseClick(form->Edit4, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form->Edit4);
    // Qt uses this reason when the window itself loses or regains activation. The events are sent
    // by hand, so the application's focus widget does not change.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(form->Edit4, &out);
    QApplication::sendEvent(form->Edit4, &in);
    EXPECT_FALSE(form->Edit4->hasSelectedText());
}

TEST_F(WindowTest, FieldsTakeTextsOfAnyLength) {
    // This is more than the 32767 characters a QLineEdit takes by default, beyond which it cuts
    // the text.
    const QString longText(40000, QLatin1Char('9'));
    for (TEdit* edit : form->entryFields()) {
        edit->setText(longText);
        EXPECT_EQ(edit->text().size(), longText.size());
        EXPECT_FALSE(edit->isReadOnly());
    }
}

// Enter and Esc in a field: no button is pressed, the window stays, the text
// is untouched.
class KeyInField : public WindowTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(KeyInField, DoesNothing) {
    showActive();
    QSignalSpy calculate(form->BitBtn1, &QAbstractButton::clicked);
    QSignalSpy exit(form->BitBtn2, &QAbstractButton::clicked);
    for (TEdit* edit : form->entryFields()) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(QStringLiteral("7"));
        QTest::keyClick(edit, GetParam());
        // The keypad's Enter arrives with this modifier, so each key is tried both ways.
        QTest::keyClick(edit, GetParam(), Qt::KeypadModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("7"));
    }
    // Posted events run first, so that a click or a close that was only queued still shows in the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(calculate.count(), 0);
    EXPECT_EQ(exit.count(), 0);
    EXPECT_TRUE(form->isVisible());
}

// Test names must be unique within the suite, so each key in the list below needs its own case
// here; two keys falling to the default would clash.
std::string keyName(const ::testing::TestParamInfo<Qt::Key>& info) {
    switch (info.param) {
    case Qt::Key_Return:
        return "Return";
    case Qt::Key_Enter:
        return "Enter";
    case Qt::Key_Escape:
        return "Escape";
    default:
        return "Other";
    }
}

INSTANTIATE_TEST_SUITE_P(EnterAndEsc, KeyInField,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape), keyName);

// A focused button is pressed by Space and by either Enter key, once.
struct ButtonKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
};

void PrintTo(const ButtonKey& row, std::ostream* os) {
    *os << row.name;
}

// Works on a plain window with a single button, so it needs neither the main form nor its fixture.
class KeyOnButton : public ::testing::TestWithParam<ButtonKey> {};

TEST_P(KeyOnButton, PressesItOnlyWhenMeantTo) {
    TForm window;
    auto* button = new TBitBtn(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(button, GetParam().key, GetParam().modifiers);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), GetParam().clicks);
    EXPECT_TRUE(window.isVisible());
}

const ButtonKey buttonKeys[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier, 1},
    {"Return", Qt::Key_Return, Qt::NoModifier, 1},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 1},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, 0},
    {"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, 0},
    {"LetterC", Qt::Key_C, Qt::NoModifier, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnButton, ::testing::ValuesIn(buttonKeys),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
