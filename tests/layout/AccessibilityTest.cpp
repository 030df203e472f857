// Names that screen readers announce for the fields, results and buttons.

#include "tests/layout/WindowFixture.h"

#include <QAccessible>

namespace {

struct Named {
    const char* control;
    QWidget* (*get)(const TForm1&);
    QAccessible::Role role;
    const char* name;
};

#define CONTROL(member) #member, [](const TForm1& f) -> QWidget* { return f.member; }

// clang-format off
const Named named[] = {
    {CONTROL(Edit1), QAccessible::EditableText, "Current of the load, A"},
    {CONTROL(Edit2), QAccessible::EditableText, "Voltage of the load, V"},
    {CONTROL(Edit3), QAccessible::EditableText, "Supposed coefficient of efficiency converter, %"},
    {CONTROL(Edit4), QAccessible::EditableText, "Voltage, supplying converter G, V"},
    {CONTROL(Edit5), QAccessible::EditableText, "Voltage of the saturation each of transistor VT1, VT2, V"},
    {CONTROL(Edit6), QAccessible::EditableText, "h21e each of transistor VT1, VT2, once"},
    {CONTROL(Edit7), QAccessible::EditableText, "The voltage base-emitter open transistor VT1, VT2, V"},
    {CONTROL(Edit8), QAccessible::EditableText, "Givenned frequency of the transformation, kHz"},
    {CONTROL(Edit9), QAccessible::EditableText, "The amount whorl in base winding TV1 (w2 = w3), pieces."},
    {CONTROL(Edit10), QAccessible::EditableText, "Amount whorl in 1 winding TV1, pieces"},
    {CONTROL(Edit11), QAccessible::EditableText, "Standard size chosen as bases TV1 kernel, mm, outer diameter"},
    {CONTROL(Edit12), QAccessible::EditableText, "Standard size chosen as bases TV1 kernel, mm, inner diameter"},
    {CONTROL(Edit13), QAccessible::EditableText, "Standard size chosen as bases TV1 kernel, mm, height"},
    {CONTROL(Edit14), QAccessible::EditableText, "Absolute maximum magnetic permeability kernel TV1, Gn/m"},
    {CONTROL(Edit15), QAccessible::EditableText, "Dynamic resistance chain base-emitter each of VT1, VT2, Om"},
    {CONTROL(Edit16), QAccessible::EditableText, "Bm material of the basis kernel TV1, T"},
    {CONTROL(Edit17), QAccessible::EditableText, "Factor of the filling kernel TV1, %"},
    {CONTROL(L1), QAccessible::StaticText, "Power comsumed by load, W"},
    {CONTROL(L2), QAccessible::StaticText, "Maximum current collector VT1, VT2, A"},
    {CONTROL(L3), QAccessible::StaticText, "Minimum current of the base each for transistor VT1, VT2, A"},
    {CONTROL(L4), QAccessible::StaticText, "Inductance 1 windings of the transformer TV1, mkH"},
    {CONTROL(L5), QAccessible::StaticText, "Average length to power line kernel TV1, cm"},
    {CONTROL(L6), QAccessible::StaticText, "Section kernel TV1, square of the millimeter"},
    {CONTROL(L7), QAccessible::StaticText, "The number whorl 1 windings of the transformer TV1, pieces"},
    {CONTROL(L8), QAccessible::StaticText, "Resistance of the resistor R1, Ohm"},
    {CONTROL(L9), QAccessible::StaticText, "Voltage on 1 winding TV1 (half of the range), V"},
    {CONTROL(L10), QAccessible::StaticText, "Voltage on winding 2, 3 transformer TV1, V"},
    {CONTROL(L11), QAccessible::StaticText, "Voltage on 2 winding of the transformer TV2, V"},
    {CONTROL(L12), QAccessible::StaticText, "Accounting frequency of the transformation, kHz"},
    {CONTROL(BitBtn1), QAccessible::Button, "Calculate"},
    {CONTROL(BitBtn2), QAccessible::Button, "Exit"},
};
// clang-format on

void PrintTo(const Named& row, std::ostream* os) {
    *os << row.control;
}

class AccessibleName : public WindowTest, public ::testing::WithParamInterface<Named> {};

TEST_P(AccessibleName, IsItsCaption) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(GetParam().get(*form));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), GetParam().role);
    EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Controls, AccessibleName, ::testing::ValuesIn(named),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(WindowTest, ResultValueStaysReadableBesideItsName) {
    form->L4->setText(QStringLiteral("1.25"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form->L4);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name),
              QStringLiteral("Inductance 1 windings of the transformer TV1, mkH"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("1.25"));
}

} // namespace
