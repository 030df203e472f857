// Names that screen readers announce for the fields, results and buttons.

#include "calc/ConverterQuantities.h"
#include "tests/layout/WindowFixture.h"

#include <QAccessible>

#include <string>
#include <string_view>
#include <utility>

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

TEST_F(WindowTest, EachFieldIsNamedAfterItsQuantitysCaption) {
    for (const vantrel::InputQuantity& quantity : kInputQuantities) {
        SCOPED_TRACE(std::string(quantity.field));
        QAccessibleInterface* face = accessible(*form, quantity.field);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::EditableText);
        const QString part = quantity.part.empty() ? QString() : ", " + qt(quantity.part);
        EXPECT_EQ(face->text(QAccessible::Name), qt(quantity.caption) + part);
    }
}

TEST_F(WindowTest, EachResultIsNamedAfterItsQuantitysCaption) {
    for (const vantrel::ResultQuantity& quantity : kResultQuantities) {
        SCOPED_TRACE(std::string(quantity.label));
        QAccessibleInterface* face = accessible(*form, quantity.label);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::StaticText);
        EXPECT_EQ(face->text(QAccessible::Name), qt(quantity.caption));
    }
}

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
