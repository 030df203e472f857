// Every control of the main window against its designed settings.

#include "tests/support/gui/WindowFixture.h"
#include "ui/WindowFonts.h"
#include "ui/widgets/Cursors.h"
#include "ui/widgets/TextLine.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRawFont>

#include <cstdlib>
#include <vector>

namespace {

// Compares the controls of the main window with a table of designed settings. The table, rows,
// drives one parameterised test that runs once per row, and small helpers turn a row's enumerators
// into the colour and font expected and pick the text and palette role to read from the control.
// The creation order and tab order tests use the same table through its getters, so a control that
// is added or moved has to be changed there first. The remaining tests cover what a row can't
// hold: the window's own frame and flags, overlaps, the embedded fonts, the pictures, and how
// result labels resize.
enum class Size { Fixed, FitsText };
// The first five are fixed colours of the design. InfoBk and BtnFace are looked up in the
// application's palette instead, so what they expect changes with the platform.
enum class Paint { Silver, Aqua, Lime, Yellow, Red, InfoBk, BtnFace };
// Drag stands for the bitmap cursor that dragCursor() makes and is compared by its pixels; the
// others are standard Qt shapes and are compared by shape alone.
enum class Pointer { Arrow, Drag, Cross, IBeam, Hand };
// Besides the font, Banner also decides the text colour: a row with this face expects blue text,
// the others the palette's window text.
enum class Face { Window, WindowBold, Result, Banner };

// One control's designed settings. The strings are literals, so the copies of a row that
// googletest makes can hold plain pointers to them.
struct Row {
    const char* name;
    // A function instead of a widget pointer, because the table exists before any window does.
    // Each test calls it on its own form.
    QWidget* (*get)(const TForm1&);
    const char* kind;
    QRect rect; // designed; for FitsText the width is the design face's
    Size size;
    Paint paint;
    Face face;
    // An empty string is not the same as nullptr here: with "" the control must have an empty
    // text, as the result labels do before a calculation, while nullptr skips the check.
    const char* text; // nullptr: the control shows no text of its own
    // Unlike a null text, a null tip is still checked: the control's tooltip must then be empty.
    const char* tip;  // nullptr: no tooltip
    Pointer pointer;
    // The number is the place in the tab order and also an index in the tab order test, so the
    // numbers must run from 1 without gaps or repeats. A 0 also demands that the control takes no
    // focus at all.
    int tab; // 0: not a tab stop
};

// Fills the first two members of a Row, name and get, from one token, so the name in the table
// can't differ from the member it reads. CONTROL(Edit1) gives "Edit1" and a lambda returning
// f.Edit1; the lambda captures nothing, which lets it convert to the plain function pointer in
// Row.
#define CONTROL(member) #member, [](const TForm1& f) -> QWidget* { return f.member; }

const char* const noText = nullptr;
const char* const noTip = nullptr;
const char* const result = "Result calculation";
const char* const introduced = "The introduced data.";

// clang-format off
const Row rows[] = {
    {CONTROL(Image1), "TImage", {406, 310, 327, 179}, Size::Fixed, Paint::Silver, Face::Window, noText,
     "Scheme two-phase half bridge converter with self-excitation", Pointer::Cross, 0},
    {CONTROL(StaticText1), "TStaticText", {102, 8, 538, 33}, Size::Fixed, Paint::Red, Face::Banner,
     "Vantrel", "Vantrel", Pointer::Cross, 0},

    {CONTROL(Label1), "TLabel", {8, 48, 100, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Current of the load, A", "Current of the load, A", Pointer::Drag, 0},
    {CONTROL(Label2), "TLabel", {8, 64, 102, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Voltage of the load, V", "Voltage of the load, V", Pointer::Drag, 0},
    {CONTROL(Label3), "TLabel", {8, 80, 222, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Supposed coefficient of efficiency converter, %", "Supposed coefficient of efficiency converter, %", Pointer::Drag, 0},
    {CONTROL(Label4), "TLabel", {8, 96, 158, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Voltage, supplying converter G, V", "Voltage, supplying converter G, V", Pointer::Drag, 0},
    {CONTROL(Label5), "TLabel", {8, 112, 261, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Voltage of the saturation each of transistor VT1, VT2, V", "Voltage of the saturation each of transistor VT1, VT2, V", Pointer::Drag, 0},
    {CONTROL(Label8), "TLabel", {8, 128, 187, 13}, Size::FitsText, Paint::Aqua, Face::Window, "h21e each of transistor VT1, VT2, once", "h21e each of transistor VT1, VT2, once", Pointer::Drag, 0},
    {CONTROL(Label10), "TLabel", {8, 144, 251, 13}, Size::FitsText, Paint::Aqua, Face::Window, "The voltage base-emitter open transistor VT1, VT2, V", "The voltage base-emitter open transistor VT1, VT2, V", Pointer::Drag, 0},
    {CONTROL(Label11), "TLabel", {8, 160, 220, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Givenned frequency of the transformation, kHz", "Givenned frequency of the transformation, kHz", Pointer::Drag, 0},
    {CONTROL(Label13), "TLabel", {8, 176, 273, 13}, Size::FitsText, Paint::Aqua, Face::Window, "The amount whorl in base winding TV1 (w2 = w3), pieces.", "The amount whorl in base winding TV1 (w2 = w3), pieces.", Pointer::Drag, 0},
    {CONTROL(Label12), "TLabel", {8, 192, 183, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Amount whorl in 1 winding TV1, pieces", "Amount whorl in 1 winding TV1, pieces", Pointer::Drag, 0},
    {CONTROL(Label15), "TLabel", {8, 208, 224, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Standard size chosen as bases TV1 kernel, mm", "Standard size chosen as bases TV1 kernel, mm", Pointer::Drag, 0},
    {CONTROL(Label18), "TLabel", {8, 224, 279, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Absolute maximum magnetic permeability kernel TV1, Gn/m",
     "Absolute maximum magnetic permeability kernel TV1 in mode of the change the magnetization on full cycle, Gn/m", Pointer::Drag, 0},
    {CONTROL(Label21), "TLabel", {8, 240, 291, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Dynamic resistance chain base-emitter each of VT1, VT2, Om",
     "Dynamic resistance chain base-emitter each of transistor VT1, VT2, in worker to point of the input feature, Om", Pointer::Drag, 0},
    {CONTROL(Label28), "TLabel", {8, 256, 179, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Bm material of the basis kernel TV1, T", "Bm material of the basis kernel TV1, T", Pointer::Arrow, 0},
    {CONTROL(Label29), "TLabel", {8, 272, 155, 13}, Size::FitsText, Paint::Aqua, Face::Window, "Factor of the filling kernel TV1, %", "Factor of the filling kernel TV1, %", Pointer::Arrow, 0},

    {CONTROL(Label27), "TLabel", {395, 210, 9, 13}, Size::Fixed, Paint::Silver, Face::WindowBold, "X", noTip, Pointer::Arrow, 0},
    {CONTROL(Label26), "TLabel", {451, 210, 9, 13}, Size::Fixed, Paint::Silver, Face::WindowBold, "X", noTip, Pointer::Arrow, 0},

    {CONTROL(Label6), "TLabel", {8, 303, 138, 13}, Size::FitsText, Paint::Lime, Face::Window, "Power comsumed by load, W", "Power comsumed by load, W", Pointer::Drag, 0},
    {CONTROL(Label7), "TLabel", {8, 319, 185, 13}, Size::FitsText, Paint::Yellow, Face::Window, "Maximum current collector VT1, VT2, A", "Maximum current collector VT1, VT2, A", Pointer::Drag, 0},
    {CONTROL(Label9), "TLabel", {8, 335, 282, 13}, Size::FitsText, Paint::Lime, Face::Window, "Minimum current of the base each for transistor VT1, VT2, A", "Minimum current of the base each for transistor VT1, VT2, A", Pointer::Drag, 0},
    {CONTROL(Label14), "TLabel", {8, 351, 243, 13}, Size::FitsText, Paint::Yellow, Face::Window, "Inductance 1 windings of the transformer TV1, mkH", "Inductance 1 windings of the transformer TV1, mkH", Pointer::Drag, 0},
    {CONTROL(Label16), "TLabel", {8, 367, 210, 13}, Size::FitsText, Paint::Lime, Face::Window, "Average length to power line kernel TV1, cm", "Average length to power line kernel TV1, cm", Pointer::Drag, 0},
    {CONTROL(Label17), "TLabel", {8, 383, 204, 13}, Size::FitsText, Paint::Yellow, Face::Window, "Section kernel TV1, square of the millimeter", "Section kernel TV1, square of the millimeter", Pointer::Drag, 0},
    {CONTROL(Label19), "TLabel", {8, 399, 283, 13}, Size::FitsText, Paint::Lime, Face::Window, "The number whorl 1 windings of the transformer TV1, pieces", "The number whorl 1 windings of the transformer TV1, pieces", Pointer::Drag, 0},
    {CONTROL(Label20), "TLabel", {8, 415, 164, 13}, Size::FitsText, Paint::Yellow, Face::Window, "Resistance of the resistor R1, Ohm", "Resistance of the resistor R1, Ohm", Pointer::Drag, 0},
    {CONTROL(Label22), "TLabel", {8, 431, 221, 13}, Size::FitsText, Paint::Lime, Face::Window, "Voltage on 1 winding TV1 (half of the range), V", "Voltage on 1 winding TV1 (half of the range), V", Pointer::Drag, 0},
    {CONTROL(Label23), "TLabel", {8, 447, 202, 13}, Size::FitsText, Paint::Yellow, Face::Window, "Voltage on winding 2, 3 transformer TV1, V", "Voltage on winding 2, 3 transformer TV1, V", Pointer::Drag, 0},
    {CONTROL(Label24), "TLabel", {8, 463, 220, 13}, Size::FitsText, Paint::Lime, Face::Window, "Voltage on 2 winding of the transformer TV2, V", "Voltage on 2 winding of the transformer TV2, V", Pointer::Drag, 0},
    {CONTROL(Label25), "TLabel", {8, 481, 228, 13}, Size::FitsText, Paint::Yellow, Face::Window, "Accounting frequency of the transformation, kHz", "Accounting frequency of the transformation, kHz", Pointer::Drag, 0},

    {CONTROL(L1), "TLabel", {320, 304, 3, 16}, Size::FitsText, Paint::Lime, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L2), "TLabel", {320, 320, 3, 16}, Size::FitsText, Paint::Yellow, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L3), "TLabel", {320, 336, 3, 16}, Size::FitsText, Paint::Lime, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L4), "TLabel", {320, 352, 3, 16}, Size::FitsText, Paint::Yellow, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L5), "TLabel", {320, 368, 3, 16}, Size::FitsText, Paint::Lime, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L6), "TLabel", {320, 384, 3, 16}, Size::FitsText, Paint::Yellow, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L7), "TLabel", {320, 400, 3, 16}, Size::FitsText, Paint::Lime, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L8), "TLabel", {320, 416, 3, 16}, Size::FitsText, Paint::Yellow, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L9), "TLabel", {320, 432, 3, 16}, Size::FitsText, Paint::Lime, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L10), "TLabel", {320, 448, 3, 16}, Size::FitsText, Paint::Yellow, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L11), "TLabel", {320, 464, 3, 16}, Size::FitsText, Paint::Lime, Face::Result, "", result, Pointer::Arrow, 0},
    {CONTROL(L12), "TLabel", {320, 480, 3, 16}, Size::FitsText, Paint::Yellow, Face::Result, "", result, Pointer::Arrow, 0},

    {CONTROL(Bevel1), "TBevel", {8, 290, 313, 9}, Size::Fixed, Paint::Silver, Face::Window, noText, noTip, Pointer::Arrow, 0},

    {CONTROL(Edit1), "TEdit", {348, 47, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 1},
    {CONTROL(Edit2), "TEdit", {348, 63, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 2},
    {CONTROL(Edit3), "TEdit", {348, 79, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 3},
    {CONTROL(Edit4), "TEdit", {348, 95, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 4},
    {CONTROL(Edit5), "TEdit", {348, 111, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 5},
    {CONTROL(Edit6), "TEdit", {348, 127, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 6},
    {CONTROL(Edit7), "TEdit", {348, 143, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 7},
    {CONTROL(Edit8), "TEdit", {348, 159, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 8},
    {CONTROL(Edit9), "TEdit", {348, 175, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 9},
    {CONTROL(Edit10), "TEdit", {348, 192, 157, 17}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 10},
    {CONTROL(Edit11), "TEdit", {348, 208, 45, 17}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 11},
    {CONTROL(Edit12), "TEdit", {404, 208, 45, 17}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 12},
    {CONTROL(Edit13), "TEdit", {460, 208, 45, 19}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 13},
    {CONTROL(Edit14), "TEdit", {348, 224, 157, 17}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 14},
    {CONTROL(Edit15), "TEdit", {348, 239, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 15},
    {CONTROL(Edit16), "TEdit", {348, 255, 157, 18}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 16},
    {CONTROL(Edit17), "TEdit", {348, 270, 157, 19}, Size::Fixed, Paint::InfoBk, Face::Window, "0", introduced, Pointer::IBeam, 17},

    {CONTROL(BitBtn1), "TBitBtn", {540, 89, 161, 56}, Size::Fixed, Paint::BtnFace, Face::Window, "",
     "Calculate! For reception of the correct result calculation it is necessary to enter all input data", Pointer::Hand, 18},
    {CONTROL(BitBtn2), "TBitBtn", {556, 193, 129, 56}, Size::Fixed, Paint::BtnFace, Face::Window, "",
     "Output from program", Pointer::Hand, 19},
};
// clang-format on

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The design face's caption widths differ from ours by up to this much.
constexpr int widthTolerance = 6;

// Resolves a row's paint when the test runs, not when the table is built, since two of the values
// need the palette of a running application. The switch has no default, so a compiler can warn
// when a new Paint is left out; the invalid colour at the end is reached only by a value outside
// the enumeration.
QColor colorOf(Paint paint) {
    const QPalette platform = QApplication::palette();
    switch (paint) {
    case Paint::Silver:
        return {192, 192, 192};
    case Paint::Aqua:
        return {0, 255, 255};
    case Paint::Lime:
        return {0, 255, 0};
    case Paint::Yellow:
        return {255, 255, 0};
    case Paint::Red:
        return {255, 0, 0};
    case Paint::InfoBk:
        return platform.color(QPalette::ToolTipBase);
    case Paint::BtnFace:
        return platform.color(QPalette::Button);
    }
    return {};
}

QFont fontOf(Face face) {
    switch (face) {
    case Face::Window:
        return windowFont();
    // The braces are needed because this case declares a variable, and C++ does not let the later
    // case labels jump past its initialisation into the same scope.
    case Face::WindowBold: {
        QFont bold = windowFont();
        bold.setBold(true);
        return bold;
    }
    case Face::Result:
        return resultFont();
    case Face::Banner:
        return bannerFont();
    }
    return {};
}

// Reads the text through the Qt base classes, so it serves labels, fields and buttons alike. Any
// other control gives a null string, which counts as empty in the width check.
QString textOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return {};
}

// Qt paints the background of a line edit from Base and that of a button from Button, while plain
// widgets fill with Window. Reading the wrong role would compare the design with a colour that is
// not the control's background.
QPalette::ColorRole backgroundRole(QWidget* control) {
    if (qobject_cast<QLineEdit*>(control))
        return QPalette::Base;
    if (qobject_cast<QAbstractButton*>(control))
        return QPalette::Button;
    return QPalette::Window;
}

// WindowTest supplies the form and WithParamInterface supplies the row through GetParam().
class ControlTable : public WindowTest, public ::testing::WithParamInterface<Row> {};

// Nearly all checks are EXPECT, so one run reports every setting of a control that is off. ASSERT
// is kept for the two places where going on makes no sense: a null control, and a drag cursor that
// has no bitmap to compare.
TEST_P(ControlTable, MatchesItsDesign) {
    const Row& row = GetParam();
    QWidget* control = row.get(*form);
    ASSERT_NE(control, nullptr);

    // The meta-object gives the name of the control's own class, not of a base, so a plain QLabel
    // in place of a TLabel fails here although the casts further down would accept it.
    EXPECT_STREQ(control->metaObject()->className(), row.kind);
    EXPECT_EQ(control->parentWidget(), form) << "every control is a direct child";
    EXPECT_EQ(control->objectName(), QString::fromLatin1(row.name));
    // The search by name must lead back to the same widget; if another one of that name were found
    // first, this would fail.
    EXPECT_EQ(form->findChild<QWidget*>(QString::fromLatin1(row.name)), control);

    // Geometry.
    const QRect actual = control->geometry();
    EXPECT_EQ(actual.topLeft(), row.rect.topLeft());
    EXPECT_EQ(actual.height(), row.rect.height());
    // The width of such a control follows from the font in use, so it is checked twice: exactly
    // against the measured text, and loosely against the design. Label1, designed 100 wide, may
    // come out anywhere from 94 to 106.
    if (row.size == Size::FitsText) {
        // An empty label is as wide as one space, not zero. That is why the result rows, which
        // start without text, have a designed width of 3.
        const QString measured = textOf(control).isEmpty() ? QStringLiteral(" ") : textOf(control);
        EXPECT_EQ(actual.width(), QFontMetrics(control->font()).horizontalAdvance(measured));
        EXPECT_LE(std::abs(actual.width() - row.rect.width()), widthTolerance)
            << "designed " << row.rect.width() << ", now " << actual.width();
    } else {
        EXPECT_EQ(actual.width(), row.rect.width());
    }

    // Colours.
    EXPECT_EQ(control->palette().color(backgroundRole(control)), colorOf(row.paint));
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    // Line edits draw their text in the Text role; the other controls are checked by WindowText.
    const QPalette::ColorRole textRole =
        qobject_cast<QLineEdit*>(control) ? QPalette::Text : QPalette::WindowText;
    EXPECT_EQ(control->palette().color(textRole),
              row.face == Face::Banner ? QColor(0, 0, 255) : windowText);
    // A child widget shows its parent through unless it fills its own background, so the right
    // palette colour alone would not prove that the colour is seen. The condition reads as an
    // implication: controls that are neither labels nor the image pass without being checked.
    const bool opaque = qobject_cast<QLabel*>(control) || qobject_cast<TImage*>(control);
    EXPECT_TRUE(!opaque || control->autoFillBackground()) << "opaque";

    // Font: the built-in face at its pixel height.
    const QFont expected = fontOf(row.face);
    // QFontInfo tells which font was really matched, whereas the font of the control only tells
    // what was asked for. A missing built-in face would therefore show up here as a substitute
    // family, but not in the lines below, which compare the requested attributes.
    EXPECT_EQ(QFontInfo(control->font()).family(), QStringLiteral("FreeSans"));
    EXPECT_EQ(control->font().pixelSize(), expected.pixelSize());
    EXPECT_EQ(control->font().bold(), expected.bold());
    EXPECT_EQ(control->font().underline(), expected.underline());

    // Texts.
    if (row.text) {
        EXPECT_EQ(textOf(control), QString::fromUtf8(row.text));
    }

    // Tooltip.
    EXPECT_EQ(control->toolTip(), row.tip ? QString::fromUtf8(row.tip) : QString());
    // The duration is checked only where there is a tip to hide.
    if (row.tip) {
        EXPECT_EQ(control->toolTipDuration(), 2500) << "hidden after 2.5 s";
    }

    // Cursor.
    const QCursor cursor = control->cursor();
    switch (row.pointer) {
    case Pointer::Arrow:
        EXPECT_EQ(cursor.shape(), Qt::ArrowCursor);
        break;
    case Pointer::Drag:
        // Only a bitmap cursor has a pixmap, so the test stops here if the shape is another one.
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
        // Pixmaps have no comparison of their contents, so both are turned into images, which
        // compare pixel by pixel.
        EXPECT_EQ(cursor.pixmap().toImage(), dragCursor().pixmap().toImage());
        EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
        break;
    case Pointer::Cross:
        EXPECT_EQ(cursor.shape(), Qt::CrossCursor);
        break;
    case Pointer::IBeam:
        EXPECT_EQ(cursor.shape(), Qt::IBeamCursor);
        break;
    case Pointer::Hand:
        EXPECT_EQ(cursor.shape(), Qt::PointingHandCursor);
        break;
    }

    // Focus: only the tab stops take it, by keyboard and by mouse.
    EXPECT_EQ(control->focusPolicy(), row.tab ? Qt::StrongFocus : Qt::NoFocus);
}

// Names each test after its control, for example AllControls/ControlTable.MatchesItsDesign/Edit1.
// Googletest wants these suffixes unique and made of letters, digits and underscores, which holds
// as long as each member has one row.
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllControls, ControlTable, ::testing::ValuesIn(rows), rowName);

// Turns the list of names into widgets by way of the table and compares the result with the form's
// widget children as a whole, so an extra, missing or swapped control fails. Qt also reorders the
// children when a widget is raised or lowered, so such a call would show up here too.
TEST_F(WindowTest, HasExactlyTheSixtyThreeControlsInCreationOrder) {
    // Creation order is also the painting order, later over earlier.
    const std::vector<const char*> order = {
        "Image1",  "Label1",  "Label2",  "Label3",      "Label4",  "Label5",  "Label6",  "Label7",
        "Label8",  "Label9",  "Label10", "Label11",     "Label12", "Label13", "Label14", "Label15",
        "Label16", "Label17", "Label18", "Label19",     "Label20", "Label21", "Label22", "Label23",
        "Label24", "Label25", "Label26", "Label27",     "L1",      "L2",      "L3",      "L4",
        "L5",      "L6",      "L7",      "L8",          "L9",      "L10",     "L11",     "L12",
        "Label28", "Label29", "Bevel1",  "StaticText1", "Edit1",   "Edit2",   "Edit3",   "Edit4",
        "Edit5",   "Edit6",   "Edit7",   "Edit8",       "Edit9",   "Edit10",  "Edit11",  "Edit12",
        "Edit13",  "Edit14",  "Edit15",  "Edit16",      "Edit17",  "BitBtn1", "BitBtn2"};
    // A new control needs both a row in the table and a place in this list.
    ASSERT_EQ(order.size(), std::size(rows));
    std::vector<QWidget*> expected;
    for (const char* name : order)
        for (const Row& row : rows)
            if (std::string(row.name) == name)
                expected.push_back(row.get(*form));
    // A name without a row adds nothing to expected, so a misspelt entry stops the test here with
    // 62 widgets against 63 names.
    ASSERT_EQ(expected.size(), order.size());

    std::vector<QWidget*> children;
    // The children of a form may include objects that are not widgets. Filtering them out keeps
    // the count right and makes the static_cast valid.
    for (QObject* child : form->children())
        if (child->isWidgetType())
            children.push_back(static_cast<QWidget*>(child));
    EXPECT_EQ(children, expected);
}

TEST_F(WindowTest, TabOrderRunsThroughTheFieldsThenTheButtonsAndRoundAgain) {
    // One slot more than there are rows, so that a tab number can serve directly as the index.
    // Slot 0 stays null and is not used.
    std::vector<QWidget*> stops(std::size(rows) + 1);
    int count = 0;
    for (const Row& row : rows)
        if (row.tab) {
            stops[row.tab] = row.get(*form);
            ++count;
        }
    // Seventeen fields and two buttons. The loop below relies on this number for its bound.
    ASSERT_EQ(count, 19);
    QWidget* w = stops[1];
    for (int step = 1; step <= 19; ++step) {
        ASSERT_EQ(w, stops[step]) << "tab stop " << step;
        // The focus chain is a ring through all widgets of the window, including labels and the
        // window itself, so those that Tab passes over are skipped. At least one step is taken,
        // because w is itself a tab stop. From Edit17 this leads to BitBtn1, and the last round
        // goes past BitBtn2 to the start.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || w == form);
    }
    EXPECT_EQ(w, stops[1]) << "after BitBtn2 comes Edit1";
}

TEST_F(WindowTest, WindowHasItsDesignedFrameSizePlaceAndColour) {
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantrel"));
    EXPECT_EQ(form->size(), QSize(741, 501));
    // With minimum and maximum both equal to the size, the user can't resize the window; the
    // controls are placed at fixed coordinates.
    EXPECT_EQ(form->minimumSize(), QSize(741, 501));
    EXPECT_EQ(form->maximumSize(), QSize(741, 501));
    EXPECT_EQ(form->pos(), QPoint(25, 24));
    EXPECT_FALSE(qobject_cast<QDialog*>(form)) << "Esc and Enter must not close or press";

    const Qt::WindowFlags flags = form->windowFlags();
    // The window types share bits: a Qt::Dialog has the Qt::Window bit set as well. Only the
    // masked value tells a plain window from a dialog.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    // This hint turns off the default title bar decorations, so the window gets just those named
    // explicitly: title, system menu and close button, without minimise and maximise.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_TRUE(form->autoFillBackground());
    EXPECT_EQ(form->font().pixelSize(), 11);
    // Qt passes a tooltip request that a control ignores on to its parent. A tip on the window
    // would therefore appear over the controls designed without one, such as Bevel1.
    EXPECT_TRUE(form->toolTip().isEmpty());
}

// The fields stand at a pitch of 16 but are up to 19 high, so neighbouring
// fields share their border rows; nothing else may touch another control.
TEST_F(WindowTest, NoControlOverlapsAnotherButNeighbouringFields) {
    std::vector<QWidget*> controls;
    for (QObject* child : form->children())
        if (child->isWidgetType())
            controls.push_back(static_cast<QWidget*>(child));
    // Starting j after i takes each pair once and keeps a control from being compared with itself.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            // Only a pair of two fields is let off; a field is still checked against labels and
            // buttons. Edit1 covers the rows 47 to 64 and Edit2 begins at 63, so these two share
            // two rows.
            if (qobject_cast<TEdit*>(a) && qobject_cast<TEdit*>(b))
                continue;
            // Rectangles intersect only if they share a pixel, so standing edge to edge is
            // allowed: L1 ends at row 319 and L2 begins at 320.
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << a->metaObject()->className() << " at " << a->x() << "," << a->y() << " and "
                << b->metaObject()->className() << " at " << b->x() << "," << b->y();
        }
}

TEST(BuiltInFace, IsFreeSansRegularAndBold) {
    for (const char* file : {":/fonts/FreeSans.ttf", ":/fonts/FreeSansBold.ttf"}) {
        QFile face(QString::fromLatin1(file));
        ASSERT_TRUE(face.open(QIODevice::ReadOnly)) << file;
        // A raw font is loaded straight from the bytes of the file, without the font matching that
        // could put another installed face in its place.
        const QRawFont raw(face.readAll(), 11);
        ASSERT_TRUE(raw.isValid()) << file;
        EXPECT_EQ(raw.familyName(), QStringLiteral("FreeSans"));
        // Compares two truths, so it works in both directions: the bold file must have at least
        // bold weight, and the regular file must stay below it.
        EXPECT_EQ(raw.weight() >= QFont::Bold, std::string(file).find("Bold") != std::string::npos);
    }
    // The line heights the window was designed with follow from its metrics.
    EXPECT_EQ(textLineHeight(windowFont()), 13);
    // The result labels stand at a pitch of 16, from 304 to 480, so at this height they meet
    // without overlapping.
    EXPECT_EQ(textLineHeight(resultFont()), 16);
}

// The diagram is smaller than its control, 300 x 162 in 327 x 179, and must be drawn unscaled from
// the top left corner. Two opposite corners and the middle are compared with the picture itself,
// then the first pixels beyond its right and lower edges and the last pixel of the control must be
// silver. A stretched picture would reach those.
TEST_F(WindowTest, PicturesStandAtTheirNaturalSize) {
    const QPixmap diagram = form->Image1->picture();
    ASSERT_EQ(diagram.size(), QSize(300, 162));
    const QImage box = form->Image1->grab().toImage();
    const QImage drawn = diagram.toImage();
    EXPECT_EQ(box.pixelColor(0, 0), drawn.pixelColor(0, 0));
    EXPECT_EQ(box.pixelColor(299, 161), drawn.pixelColor(299, 161));
    EXPECT_EQ(box.pixelColor(150, 81), drawn.pixelColor(150, 81));
    const QColor silver(192, 192, 192);
    EXPECT_EQ(box.pixelColor(300, 0), silver) << "not stretched";
    EXPECT_EQ(box.pixelColor(0, 162), silver) << "not stretched";
    EXPECT_EQ(box.pixelColor(326, 178), silver);

    // The icon size is that of the picture, smaller than the button around it. The words on a
    // button belong to its picture, so a text of its own would be shown in addition.
    for (auto [button, size] :
         {std::pair{form->BitBtn1, QSize(144, 42)}, std::pair{form->BitBtn2, QSize(117, 43)}}) {
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), size);
        EXPECT_TRUE(button->text().isEmpty());
    }
    EXPECT_FALSE(form->windowIcon().isNull());
}

TEST_F(WindowTest, ResultLabelsWidenRightwardsToFitEachNewText) {
    // The order matters: a long text, then shorter ones, then none, all on the same label. It must
    // shrink as well as grow, and end at the width of one space.
    const QString texts[] = {QStringLiteral("1234567.89"), QStringLiteral("NAN"),
                             QStringLiteral("0.00"), QString()};
    for (TLabel* label : form->resultLabels()) {
        // Taken before the first text, because the left edge must stay where it is while the width
        // changes.
        const QPoint topLeft = label->pos();
        for (const QString& text : texts) {
            label->setText(text);
            const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
            EXPECT_EQ(label->pos(), topLeft);
            // The height stays at 16 even for the empty text; only the width follows the text.
            EXPECT_EQ(label->size(),
                      QSize(QFontMetrics(resultFont()).horizontalAdvance(measured), 16))
                << text.toStdString();
        }
    }
}

} // namespace
