// What screen readers announce for the fields, results and buttons, and
// which caption labels each.

#include "calc/ConverterQuantities.h"
#include "tests/support/ExampleDesigns.h"
#include "tests/support/gui/MessageBoxRecorder.h"
#include "tests/support/gui/WindowFixture.h"

#include <QAccessible>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

// Test listings name each row by its control.
void PrintTo(const InputQuantity& quantity, std::ostream* out) {
    *out << quantity.field;
}

void PrintTo(const ResultQuantity& quantity, std::ostream* out) {
    *out << quantity.label;
}

} // namespace vantrel

namespace {

using vantrel::kInputQuantities;
using vantrel::kResultQuantities;

QString qt(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QAccessibleInterface* accessible(const TForm1& form, std::string_view name) {
    auto* control = form.findChild<QWidget*>(qt(name));
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

// The names of the interfaces that `face` reports in `relation` to it.
QStringList related(QAccessibleInterface* face, QAccessible::Relation relation) {
    QStringList names;
    for (const auto& [other, kind] : face->relations(relation))
        if (kind & relation)
            names << other->text(QAccessible::Name);
    return names;
}

class FieldName : public WindowTest,
                  public ::testing::WithParamInterface<vantrel::InputQuantity> {};

TEST_P(FieldName, IsItsCaptionAndTheCaptionLabelsIt) {
    const vantrel::InputQuantity& quantity = GetParam();
    QAccessibleInterface* face = accessible(*form, quantity.field);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    const QString part = quantity.part.empty() ? QString() : ", " + qt(quantity.part);
    EXPECT_EQ(face->text(QAccessible::Name), qt(quantity.caption) + part);
    // Screen readers speak a field's label instead of its name, so the
    // caption that the core's three sizes share labels none of them.
    const QStringList labelledBy = related(face, QAccessible::Label);
    if (quantity.part.empty())
        EXPECT_EQ(labelledBy, QStringList{qt(quantity.caption)});
    else
        EXPECT_TRUE(labelledBy.isEmpty()) << labelledBy.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldName, ::testing::ValuesIn(kInputQuantities),
                         [](const auto& info) { return std::string(info.param.field); });

class ResultName : public WindowTest,
                   public ::testing::WithParamInterface<vantrel::ResultQuantity> {};

TEST_P(ResultName, IsTheShownValueAndItsCaptionLabelsIt) {
    const vantrel::ResultQuantity& quantity = GetParam();
    enter(vantrel::test::kExample1);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    auto* label = form->findChild<TLabel*>(qt(quantity.label));
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->text().isEmpty());

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), label->text());
    EXPECT_EQ(related(face, QAccessible::Label), QStringList{qt(quantity.caption)});

    QAccessibleInterface* caption = face->relations(QAccessible::Label).value(0).first;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(related(caption, QAccessible::Labelled), QStringList{label->text()});
}

INSTANTIATE_TEST_SUITE_P(Results, ResultName, ::testing::ValuesIn(kResultQuantities),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WindowTest, CoreSizeFieldsSayWhichSizeTheyHold) {
    EXPECT_EQ(accessible(*form, "Edit11")->text(QAccessible::Name),
              "Standard size chosen as bases TV1 kernel, mm, outer diameter");
    EXPECT_EQ(accessible(*form, "Edit12")->text(QAccessible::Name),
              "Standard size chosen as bases TV1 kernel, mm, inner diameter");
    EXPECT_EQ(accessible(*form, "Edit13")->text(QAccessible::Name),
              "Standard size chosen as bases TV1 kernel, mm, height");
}

// What is heard matches what the pictures show: "Calculate!" and "Close".
TEST_F(WindowTest, ButtonsAreNamedByTheWordsOnThem) {
    for (auto [name, said] : {std::pair{"BitBtn1", "Calculate"}, std::pair{"BitBtn2", "Close"}}) {
        QAccessibleInterface* face = accessible(*form, name);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), said);
    }
}

// The manual page calls each button by the name the window gives it, and
// never by the old "Exit".
TEST_F(WindowTest, ManualPageNamesTheButtonsAsTheWindowDoes) {
    QFile page(QStringLiteral(VANTREL_MANUAL_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text)) << VANTREL_MANUAL_PAGE;
    const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
    for (const char* name : {"BitBtn1", "BitBtn2"}) {
        const QString said = accessible(*form, name)->text(QAccessible::Name);
        EXPECT_TRUE(lines.contains(QStringLiteral(".B ") + said))
            << "the manual page never names " << name << " \"" << said.toStdString() << "\"";
    }
    EXPECT_FALSE(lines.contains(QStringLiteral(".B Exit")));
}

// Before the first press, or after an empty text, the empty label is heard
// as having no value, not as its caption (which labels it as well, so that
// the caption would be heard twice).
TEST_F(WindowTest, ResultNameFollowsEachNewText) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form->L4);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "no result");
    for (const QString& shown : {QStringLiteral("1.25"), QStringLiteral("NAN")}) {
        form->L4->setText(shown);
        EXPECT_EQ(face->text(QAccessible::Name), shown);
    }
    form->L4->setText(QString());
    EXPECT_EQ(face->text(QAccessible::Name), "no result");
}

// Screen readers build what they say of a field from its text's attribute
// runs; a run that ends short of the text cuts the value spoken.
class FieldText : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FieldText, IsOneRunReadWhole) {
    const QString shown = QString::fromUtf8(GetParam());
    form->Edit14->setText(shown);
    form->Edit14->selectAll();
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(form->Edit14)->textInterface();
    ASSERT_NE(text, nullptr);
    const int count = static_cast<int>(shown.size());
    EXPECT_EQ(text->characterCount(), count);
    EXPECT_EQ(text->text(0, count), shown);
    int start = -2;
    int end = -2;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, count));
    for (int offset = 0; offset <= count; ++offset) {
        start = end = -2;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, count)) << "at offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, FieldText,
                         ::testing::Values("0", "100", "0.0025", "", "1.234568E7"),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string_view(info.param))
                                 name += std::isdigit(static_cast<unsigned char>(c)) ? c : '_';
                             return name.empty() ? std::string("Empty") : "Text" + name;
                         });

// The notice that a successful Calculate shows anew: screen readers speak
// an object of the notification role when it appears, without the focus
// moving, and nothing of it is seen.
TEST_F(WindowTest, NoticeIsANotificationThatSaysItsMessage) {
    showActive();
    auto* notice = new TNotice(form);
    notice->announce("New results. Power comsumed by load, W 12.00.");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(notice);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Notification);
    EXPECT_EQ(face->text(QAccessible::Name), "New results. Power comsumed by load, W 12.00.");
    EXPECT_FALSE(face->state().invisible);
    EXPECT_FALSE(face->state().focusable);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->size().isEmpty());
    notice->announce("New results. Power comsumed by load, W 24.00.");
    EXPECT_EQ(face->text(QAccessible::Name), "New results. Power comsumed by load, W 24.00.");
    delete notice;
}

// What the notice says after a press: that the results are new, then each
// value with its unit in the labels' order, and no caption, which made it
// a minute long.
TEST_F(WindowTest, ResultsMessageIsTheTwelveValuesWithTheirUnits) {
    const MessageBoxRecorder recorder;
    enter(vantrel::test::kExample1);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(form->resultsMessage(), "New results: 12.00 W, 1.30 A, 0.13 A, 250.61 mkH, 2.51 cm, "
                                      "6.00 square of the millimeter, 20.49 pieces, 1400 Ohm, "
                                      "1.60 V, 0.80 V, 180.36 V, 10.84 kHz.");

    // A square root's box lets the other results through, NAN where it fed.
    form->Edit4->setText(QStringLiteral("0.8"));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(form->resultsMessage(), "New results: 12.00 W, -150.00 A, NAN A, NAN mkH, 2.51 cm, "
                                      "6.00 square of the millimeter, NAN pieces, 1400 Ohm, "
                                      "1.60 V, 0.80 V, NAN V, NAN kHz.");
}

// Without a listener nothing is made: the window keeps its 63 controls.
TEST_F(WindowTest, NoAnnouncementWithoutAListener) {
    ASSERT_FALSE(QAccessible::isActive());
    const auto before = form->children().size();
    enter(vantrel::test::kExample1);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    ASSERT_FALSE(form->L1->text().isEmpty());
    EXPECT_EQ(form->children().size(), before);
}

} // namespace
