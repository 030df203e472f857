// Names that screen readers announce for the fields, results and buttons.

#include "calc/ConverterQuantities.h"
#include "tests/support/gui/WindowFixture.h"

#include <QAccessible>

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

class FieldName : public WindowTest,
                  public ::testing::WithParamInterface<vantrel::InputQuantity> {};

TEST_P(FieldName, IsItsQuantitysCaption) {
    const vantrel::InputQuantity& quantity = GetParam();
    QAccessibleInterface* face = accessible(*form, quantity.field);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    const QString part = quantity.part.empty() ? QString() : ", " + qt(quantity.part);
    EXPECT_EQ(face->text(QAccessible::Name), qt(quantity.caption) + part);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldName, ::testing::ValuesIn(kInputQuantities),
                         [](const auto& info) { return std::string(info.param.field); });

class ResultName : public WindowTest,
                   public ::testing::WithParamInterface<vantrel::ResultQuantity> {};

TEST_P(ResultName, IsItsQuantitysCaption) {
    const vantrel::ResultQuantity& quantity = GetParam();
    QAccessibleInterface* face = accessible(*form, quantity.label);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), qt(quantity.caption));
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

TEST_F(WindowTest, ButtonsAreNamedForTheirCommands) {
    for (auto [name, said] : {std::pair{"BitBtn1", "Calculate"}, std::pair{"BitBtn2", "Exit"}}) {
        QAccessibleInterface* face = accessible(*form, name);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), said);
    }
}

TEST_F(WindowTest, ResultValueStaysReadableBesideItsName) {
    form->L4->setText(QStringLiteral("1.25"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form->L4);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name),
              QStringLiteral("Inductance 1 windings of the transformer TV1, mkH"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("1.25"));
}

} // namespace
