// What screen readers announce for the fields, results and buttons, and
// which caption labels each.

#include "calc/ConverterQuantities.h"
#include "tests/support/ExampleDesigns.h"
#include "tests/support/gui/WindowFixture.h"

#include <QAccessible>
#include <QFile>
#include <QStringList>
#include <QTest>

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

// The first field of each caption; the core's three sizes share one.
bool firstWithItsCaption(const vantrel::InputQuantity& quantity) {
    for (const vantrel::InputQuantity& earlier : kInputQuantities) {
        if (earlier.caption == quantity.caption)
            return earlier.field == quantity.field;
    }
    return false;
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
    const QStringList labelledBy = related(face, QAccessible::Label);
    if (firstWithItsCaption(quantity))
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
// by its caption.
TEST_F(WindowTest, ResultNameFollowsEachNewText) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form->L4);
    ASSERT_NE(face, nullptr);
    const QString caption = QStringLiteral("Inductance 1 windings of the transformer TV1, mkH");
    EXPECT_EQ(face->text(QAccessible::Name), caption);
    for (const QString& shown : {QStringLiteral("1.25"), QStringLiteral("NAN")}) {
        form->L4->setText(shown);
        EXPECT_EQ(face->text(QAccessible::Name), shown);
    }
    form->L4->setText(QString());
    EXPECT_EQ(face->text(QAccessible::Name), caption);
}

} // namespace
