// Calculate on the real window: typed entries in, label texts or one error
// box out.

#include "CommandFixture.h"

#include "ui/ConverterUnit.h"
#include "ui/DecimalSeparator.h"

#include <QTest>

namespace {

const QStringList kExample1Texts = {"12.00", "1.30", "0.13", "250.61", "2.51",   "6.00",
                                    "20.49", "1400", "1.60", "0.80",   "180.36", "10.84"};
const QStringList kExample2Texts = {"12.00", "0.09", "0.04", "2604.00", "4.08",  "13.50",
                                    "50.41", "1556", "3.67", "1.10",    "64.51", "5.99"};

// Entry numbers start at 1, so {4, "0.8"} replaces the text at index 3. This relies on the list
// holding every entry in numerical order; at() throws for a number past its end. The list is taken
// by value, so the caller's own stays as it was.
std::vector<Entry> with(std::vector<Entry> entries, const std::vector<Entry>& changes) {
    for (const auto& [number, text] : changes)
        entries.at(static_cast<std::size_t>(number - 1)).second = text;
    return entries;
}

void expectErrorBox(const MessageBoxRecorder& recorder, const QString& text) {
    // Leaves this helper when the count is wrong, so front() is not reached on an empty list. The
    // calling test still carries on with its own checks.
    ASSERT_EQ(recorder.boxes().size(), 1u);
    const vantrel::MessageBoxRequest& box = recorder.boxes().front();
    EXPECT_EQ(box.text.toStdString(), text.toStdString());
    EXPECT_EQ(box.caption, "Vantrel");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
}

struct WorkedExample {
    const char* name;
    // A function rather than a list, so the entries are built inside the test and not while the
    // parameters are set up.
    std::vector<Entry> (*entries)();
    QStringList texts;
    friend void PrintTo(const WorkedExample& example, std::ostream* out) { *out << example.name; }
};

// CommandTest already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class WorkedExamples : public CommandTest, public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(WorkedExamples, ShowTheirResultTexts) {
    typeAll(GetParam().entries());
    pressCalculate();
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(resultTexts(), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Calculate, WorkedExamples,
    ::testing::Values(WorkedExample{"Example1", example1Entries, kExample1Texts},
                      WorkedExample{"Example2", example2Entries, kExample2Texts}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailedPress {
    const char* name;
    std::vector<Entry> entries;
    QString message;
    friend void PrintTo(const FailedPress& press, std::ostream* out) { *out << press.name; }
};

class FailedPresses : public CommandTest, public ::testing::WithParamInterface<FailedPress> {};

TEST_P(FailedPresses, ShowOneErrorBoxAndLeaveTheLabelsEmpty) {
    typeAll(GetParam().entries);
    pressCalculate();
    expectErrorBox(recorder, GetParam().message);
    // A null QString compares equal to an empty one, so this asks for twelve labels without text.
    EXPECT_EQ(resultTexts(), QStringList(12, QString()));
}

// Two cases hold two bad entries each and expect the message for the lower-numbered one, so the
// first failure has to end the press. 1E39 is a well-formed number beyond the largest single,
// about 3.4E38, and gives an overflow, whereas 1E50000 is refused as text. InitialZeros types
// nothing and presses with the window as it opens.
INSTANTIATE_TEST_SUITE_P(
    Calculate, FailedPresses,
    ::testing::Values(
        FailedPress{"InitialZeros", {}, "Invalid floating point operation."},
        FailedPress{"AbcInEdit2XyzInEdit9",
                    {{2, "abc"}, {9, "xyz"}},
                    "'abc' is not a valid floating point value."},
        FailedPress{
            "OverflowInEdit2AbcInEdit5", {{2, "1E39"}, {5, "abc"}}, "Floating point overflow."},
        FailedPress{"EmptyEdit3", {{3, ""}}, "'' is not a valid floating point value."},
        FailedPress{"OverflowInEdit17", with(example1Entries(), {{17, "1E39"}}),
                    "Floating point overflow."},
        FailedPress{"ExponentPast500", with(example1Entries(), {{8, "1E50000"}}),
                    "'1E50000' is not a valid floating point value."},
        FailedPress{"SpacesKeptInMessage", with(example1Entries(), {{6, " 2 0 "}}),
                    "' 2 0 ' is not a valid floating point value."},
        FailedPress{"ZeroEfficiency", with(example1Entries(), {{3, "0"}}),
                    "Floating point division by zero."}),
    [](const auto& info) { return std::string(info.param.name); });

// A domain error does not stop the calculation. Six texts stay as in kExample1Texts, the second
// turns negative and the other five show NAN.
TEST_F(CommandTest, DomainErrorShowsItsOwnBoxOnceAndNanResults) {
    typeAll(with(example1Entries(), {{4, "0.8"}}));
    pressCalculate();

    ASSERT_EQ(recorder.boxes().size(), 1u);
    const vantrel::MessageBoxRequest& box = recorder.boxes().front();
    expectDomainErrorBox(box);

    EXPECT_EQ(resultTexts(), QStringList({"12.00", "-150.00", "NAN", "NAN", "2.51", "6.00", "NAN",
                                          "1400", "1.60", "0.80", "NAN", "NAN"}));
}

// The zero in entry 9 adds a division fault after the domain error. The boxes are checked in the
// order they opened, and the fault keeps even the results already worked out from the labels.
TEST_F(CommandTest, DomainErrorThenFaultShowsBothBoxesAndNoResults) {
    typeAll(with(example1Entries(), {{4, "0.8"}, {9, "0"}}));
    pressCalculate();
    ASSERT_EQ(recorder.boxes().size(), 2u);
    EXPECT_EQ(recorder.boxes()[0].text, "sqrt: DOMAIN error");
    EXPECT_EQ(recorder.boxes()[1].text, "Floating point division by zero.");
    EXPECT_EQ(recorder.boxes()[1].caption, "Vantrel");
    EXPECT_EQ(resultTexts(), QStringList(12, QString()));
}

// expectErrorBox wants exactly one box over both presses, which also shows that the good press
// opened none.
TEST_F(CommandTest, FailedPressAfterGoodOneKeepsEarlierTexts) {
    typeAll(example1Entries());
    pressCalculate();
    type(2, "abc");
    pressCalculate();
    expectErrorBox(recorder, "'abc' is not a valid floating point value.");
    EXPECT_EQ(resultTexts(), kExample1Texts);
}

// The first press fails on the initial zeros. The count is still one at the end, so the good press
// added no box of its own.
TEST_F(CommandTest, WindowCarriesOnAfterAnError) {
    pressCalculate();
    typeAll(example2Entries());
    pressCalculate();
    EXPECT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(resultTexts(), kExample2Texts);
}

TEST_F(CommandTest, TwoPressesGiveIdenticalTexts) {
    typeAll(example2Entries());
    pressCalculate();
    const QStringList first = resultTexts();
    pressCalculate();
    EXPECT_EQ(resultTexts(), first);
    // Comparing with the known texts as well rules out two presses that agree on a wrong answer.
    EXPECT_EQ(first, kExample2Texts);
}

// One entry overflows and the other is not a number; neither may be cleared or rewritten by the
// failed press.
TEST_F(CommandTest, EntriesKeepWhatWasTyped) {
    typeAll({{2, "1E39"}, {5, "abc"}});
    pressCalculate();
    EXPECT_EQ(Form1->Edit2->text(), "1E39");
    EXPECT_EQ(Form1->Edit5->text(), "abc");
}

TEST_F(CommandTest, SeparatorChangedDuringAPressWaitsForTheNext) {
    typeAll(with(example1Entries(), {{4, "0.8"}}));
    // Runs while the domain error box is open, so the separator changes in the middle of the
    // press, before the labels are checked.
    recorder.whileOpen = [](const vantrel::MessageBoxRequest&) {
        vantrel::setDecimalSeparator(',');
    };
    pressCalculate();
    vantrel::readDecimalSeparator();
    // A press that picked up the new separator halfway would show "1,60".
    EXPECT_EQ(Form1->L9->text(), "1.60");
}

TEST_F(CommandTest, F1OpensNothing) {
    // Counts visible top-level windows only, so hidden ones that Qt keeps do not disturb the
    // comparison.
    const auto visibleWindows = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->isVisible() ? 1 : 0;
        return count;
    };
    const int before = visibleWindows();
    QTest::keyClick(Form1->Edit1, Qt::Key_F1);
    QTest::keyClick(Form1, Qt::Key_F1);
    // Lets events already queued run first, so a window opened through one of them would still be
    // counted.
    QApplication::processEvents();
    EXPECT_EQ(visibleWindows(), before);
    EXPECT_TRUE(recorder.boxes().empty());
    // The key must not reach the entry as text either, so it keeps its initial zero.
    EXPECT_EQ(Form1->Edit1->text(), "0");
}

} // namespace
