// A huge entry in the error box: the error keeps the whole text, the box
// shows its two ends around an ellipsis, whole characters only, and fits on
// the screen.

#include "tests/support/gui/ModalDialogWatchdog.h"

#include "app/TApplication.h"
#include "ui/ConverterUnit.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

QString run(char c, qsizetype count) {
    return QString(count, QLatin1Char(c));
}

// One visible character each, but two UTF-16 units: a surrogate pair here, and below it an e with
// a combining accent. QString counts and cuts by units, so a cut can fall inside either.
const QString kSmile = QString::fromUtf16(u"\U0001F600");
const QString kAcuteE = QString::fromUtf16(u"e\u0301");
const QString kEllipsis = QString::fromUtf16(u" \u2026 ");

struct DisplayRow {
    const char* name;
    QString text;
    QString shown;
    friend void PrintTo(const DisplayRow& row, std::ostream* out) { *out << row.name; }
};

class BoxDisplayText : public ::testing::TestWithParam<DisplayRow> {};

TEST_P(BoxDisplayText, KeepsOrdinaryTextsAndBothEndsOfHugeOnes) {
    EXPECT_EQ(vantrel::boxDisplayText(GetParam().text), GetParam().shown);
}

// Longer than the 4096-unit limit by itself, so every row that holds it is shortened.
const QString kMiddle = run('m', 5000);

// Texts up to 4096 units are shown whole. The row over the limit has 64 + 3969 + 64 = 4097 units
// and keeps 64 from each end. In the head-cut rows 63 letters leave room for one unit, and a
// character of two does not fit, so 63 letters stay. The tail works the same way from the other
// side.
INSTANTIATE_TEST_SUITE_P(
    Texts, BoxDisplayText,
    ::testing::Values(
        DisplayRow{"Empty", "", ""},
        DisplayRow{"OrdinaryMessage", "Floating point overflow.", "Floating point overflow."},
        DisplayRow{"AtTheLimit", run('a', 4096), run('a', 4096)},
        DisplayRow{"OneOverTheLimit", run('a', 64) + run('m', 3969) + run('z', 64),
                   run('a', 64) + kEllipsis + run('z', 64)},
        // A character of two UTF-16 units across a cut is left out whole.
        DisplayRow{"SurrogatePairAtTheHeadCut", run('a', 63) + kSmile + kMiddle + run('z', 64),
                   run('a', 63) + kEllipsis + run('z', 64)},
        DisplayRow{"SurrogatePairAtTheTailCut", run('a', 64) + kMiddle + kSmile + run('z', 63),
                   run('a', 64) + kEllipsis + run('z', 63)},
        DisplayRow{"CombiningMarkAtTheHeadCut", run('a', 63) + kAcuteE + kMiddle + run('z', 64),
                   run('a', 63) + kEllipsis + run('z', 64)}),
    [](const auto& info) { return std::string(info.param.name); });

// Example 1 with a million characters in Edit1, through the real box.
TEST(LongEntryBox, ShowsBothEndsOnTheScreenWhileTheErrorKeepsTheWholeText) {
    Application->CreateForm(Form1);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    // Ordinary values for Edit1 to Edit17 in order, so that only the huge entry put into Edit1
    // afterwards can be refused.
    const char* design[17] = {"1", "12", "80", "24", "0.5",    "20", "0.8", "25", "4",
                              "8", "10", "6",  "3",  "0.0025", "5",  "0.3", "100"};
    const auto fields = Form1->entryFields();
    for (std::size_t k = 0; k < fields.size(); ++k)
        fields[k]->setText(QString::fromLatin1(design[k]));
    // The brackets mark both ends of the entry: 1 + 999998 + 1 characters make the million.
    const QString entry = QStringLiteral("<") + run('7', 999998) + QStringLiteral(">");
    fields[0]->setText(entry);

    std::optional<vantrel::MessageBoxRequest> request;
    // Keeps a copy of the request on its way to the real box, so the full error text can be
    // compared with the shortened one on the screen.
    const vantrel::MessageBoxPresenter previous =
        vantrel::setMessageBoxPresenter([&request](const vantrel::MessageBoxRequest& asked) {
            request = asked;
            return vantrel::execMessageBox(asked);
        });
    bool seen = false;
    QTimer closer;
    closer.setInterval(20);
    // The box blocks the click below, so it is examined from a timer that fires while the box is
    // open. Ticks before it is visible do nothing, and the last step presses OK to let the click
    // return.
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen = true;
        // Both ends are 64 units of the whole message, not of the entry. The head is the quote,
        // the bracket and 62 sevens; the tail is 25 sevens and the 39 characters from the closing
        // bracket to the full stop.
        const QString shown = QStringLiteral("'<") + run('7', 62) + kEllipsis + run('7', 25) +
                              QStringLiteral(">' is not a valid floating point value.");
        // Compared as a truth, so that a failure does not print a million 7s.
        EXPECT_TRUE(box->text() == shown)
            << "the box shows " << box->text().size() << " characters";
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(box->frameGeometry()))
            << box->frameGeometry().width() << "x" << box->frameGeometry().height();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        EXPECT_NE(label, nullptr);
        if (label) {
            // The label must be at least as large as its wrapped text needs, or part of the text
            // would be clipped.
            EXPECT_GE(label->width(), label->minimumSizeHint().width());
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
        box->button(QMessageBox::Ok)->click();
    });
    closer.start();
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    closer.stop();
    // The presenter above refers to a local variable, so it must not outlive this test.
    vantrel::setMessageBoxPresenter(previous);

    EXPECT_TRUE(seen);
    ASSERT_TRUE(request.has_value());
    EXPECT_TRUE(request->text == "'" + entry + "' is not a valid floating point value.")
        << "the error carries " << request->text.size() << " characters";
    for (TLabel* label : Form1->resultLabels())
        EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(fields[0]->text() == entry);

    // This test has no fixture, so it takes down the form it created.
    Application->destroyForms();
    expectNoWindowLeft();
}

} // namespace
