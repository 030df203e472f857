#include "ui/ConverterUnit.h"

#include "calc/ConverterQuantities.h"
#include "ui/WindowFonts.h"
#include "ui/accessible/AccessibleInterfaces.h"
#include "ui/pictures/Pictures.h"
#include "ui/widgets/ControlColor.h"
#include "ui/widgets/Cursors.h"
#include "ui/widgets/HintTiming.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>

#include <string_view>
#include <type_traits>
#include <variant>

TForm1* Form1 = nullptr;

namespace {

using vantrel::kInputQuantities;
using vantrel::kResultQuantities;

enum class Colour { clSilver, clAqua, clLime, clYellow, clRed, clInfoBk, clBtnFace };
enum class Font { window, windowBold, result, banner };
enum class Pointer { crDefault, crDrag, crCross, crIBeam, crHandPoint };
// A label either sizes itself to its text or keeps its rectangle and
// centres its text in it.
enum class Size { fitsText, fixed };

// The member a control is kept in; its type is the control's kind.
using Member = std::variant<TImage * TForm1::*, TStaticText * TForm1::*, TLabel * TForm1::*,
                            TEdit * TForm1::*, TBitBtn * TForm1::*, TBevel * TForm1::*>;

struct ControlRow {
    Member member;
    std::string_view name;
    QRect rect; // for labels that fit their text, the width is the design face's
    Size size;
    std::string_view text;
    Colour colour;
    Font font;
    Pointer cursor;
    std::string_view hint; // empty: no tooltip
};

constexpr std::string_view inputCaption(int number) {
    return kInputQuantities[static_cast<std::size_t>(number - 1)].caption;
}

constexpr std::string_view resultCaption(int number) {
    return kResultQuantities[static_cast<std::size_t>(number - 1)].caption;
}

constexpr std::string_view introduced = "The introduced data.";
constexpr std::string_view resultHint = "Result calculation";
constexpr std::string_view scheme = "Scheme two-phase half bridge converter with self-excitation";
constexpr std::string_view calculateHint =
    "Calculate! For reception of the correct result calculation it is necessary to enter all "
    "input data";
constexpr std::string_view label18Hint = "Absolute maximum magnetic permeability kernel TV1 in "
                                         "mode of the change the magnetization on full cycle, Gn/m";
constexpr std::string_view label21Hint = "Dynamic resistance chain base-emitter each of transistor "
                                         "VT1, VT2, in worker to point of the input feature, Om";

#define CONTROL(name) &TForm1::name, #name

using enum Colour;
using enum Font;
using enum Pointer;
using enum Size;

// Creation order, which is also painting order: later rows paint over
// earlier ones, so a long result covers the picture.
// clang-format off
constexpr ControlRow kControls[] = {
    {CONTROL(Image1),      {406, 310, 327, 179}, fixed,    {},                clSilver,  window,     crCross,     scheme},
    {CONTROL(Label1),      {8, 48, 100, 13},     fitsText, inputCaption(1),   clAqua,    window,     crDrag,      inputCaption(1)},
    {CONTROL(Label2),      {8, 64, 102, 13},     fitsText, inputCaption(2),   clAqua,    window,     crDrag,      inputCaption(2)},
    {CONTROL(Label3),      {8, 80, 222, 13},     fitsText, inputCaption(3),   clAqua,    window,     crDrag,      inputCaption(3)},
    {CONTROL(Label4),      {8, 96, 158, 13},     fitsText, inputCaption(4),   clAqua,    window,     crDrag,      inputCaption(4)},
    {CONTROL(Label5),      {8, 112, 261, 13},    fitsText, inputCaption(5),   clAqua,    window,     crDrag,      inputCaption(5)},
    {CONTROL(Label6),      {8, 303, 138, 13},    fitsText, resultCaption(1),  clLime,    window,     crDrag,      resultCaption(1)},
    {CONTROL(Label7),      {8, 319, 185, 13},    fitsText, resultCaption(2),  clYellow,  window,     crDrag,      resultCaption(2)},
    {CONTROL(Label8),      {8, 128, 187, 13},    fitsText, inputCaption(6),   clAqua,    window,     crDrag,      inputCaption(6)},
    {CONTROL(Label9),      {8, 335, 282, 13},    fitsText, resultCaption(3),  clLime,    window,     crDrag,      resultCaption(3)},
    {CONTROL(Label10),     {8, 144, 251, 13},    fitsText, inputCaption(7),   clAqua,    window,     crDrag,      inputCaption(7)},
    {CONTROL(Label11),     {8, 160, 220, 13},    fitsText, inputCaption(8),   clAqua,    window,     crDrag,      inputCaption(8)},
    {CONTROL(Label12),     {8, 192, 183, 13},    fitsText, inputCaption(10),  clAqua,    window,     crDrag,      inputCaption(10)},
    {CONTROL(Label13),     {8, 176, 273, 13},    fitsText, inputCaption(9),   clAqua,    window,     crDrag,      inputCaption(9)},
    {CONTROL(Label14),     {8, 351, 243, 13},    fitsText, resultCaption(4),  clYellow,  window,     crDrag,      resultCaption(4)},
    {CONTROL(Label15),     {8, 208, 224, 13},    fitsText, inputCaption(11),  clAqua,    window,     crDrag,      inputCaption(11)},
    {CONTROL(Label16),     {8, 367, 210, 13},    fitsText, resultCaption(5),  clLime,    window,     crDrag,      resultCaption(5)},
    {CONTROL(Label17),     {8, 383, 204, 13},    fitsText, resultCaption(6),  clYellow,  window,     crDrag,      resultCaption(6)},
    {CONTROL(Label18),     {8, 224, 279, 13},    fitsText, inputCaption(14),  clAqua,    window,     crDrag,      label18Hint},
    {CONTROL(Label19),     {8, 399, 283, 13},    fitsText, resultCaption(7),  clLime,    window,     crDrag,      resultCaption(7)},
    {CONTROL(Label20),     {8, 415, 164, 13},    fitsText, resultCaption(8),  clYellow,  window,     crDrag,      resultCaption(8)},
    {CONTROL(Label21),     {8, 240, 291, 13},    fitsText, inputCaption(15),  clAqua,    window,     crDrag,      label21Hint},
    {CONTROL(Label22),     {8, 431, 221, 13},    fitsText, resultCaption(9),  clLime,    window,     crDrag,      resultCaption(9)},
    {CONTROL(Label23),     {8, 447, 202, 13},    fitsText, resultCaption(10), clYellow,  window,     crDrag,      resultCaption(10)},
    {CONTROL(Label24),     {8, 463, 220, 13},    fitsText, resultCaption(11), clLime,    window,     crDrag,      resultCaption(11)},
    {CONTROL(Label25),     {8, 481, 228, 13},    fitsText, resultCaption(12), clYellow,  window,     crDrag,      resultCaption(12)},
    {CONTROL(Label26),     {451, 210, 9, 13},    fixed,    "X",               clSilver,  windowBold, crDefault,   {}},
    {CONTROL(Label27),     {395, 210, 9, 13},    fixed,    "X",               clSilver,  windowBold, crDefault,   {}},
    {CONTROL(L1),          {320, 304, 3, 16},    fitsText, {},                clLime,    result,     crDefault,   resultHint},
    {CONTROL(L2),          {320, 320, 3, 16},    fitsText, {},                clYellow,  result,     crDefault,   resultHint},
    {CONTROL(L3),          {320, 336, 3, 16},    fitsText, {},                clLime,    result,     crDefault,   resultHint},
    {CONTROL(L4),          {320, 352, 3, 16},    fitsText, {},                clYellow,  result,     crDefault,   resultHint},
    {CONTROL(L5),          {320, 368, 3, 16},    fitsText, {},                clLime,    result,     crDefault,   resultHint},
    {CONTROL(L6),          {320, 384, 3, 16},    fitsText, {},                clYellow,  result,     crDefault,   resultHint},
    {CONTROL(L7),          {320, 400, 3, 16},    fitsText, {},                clLime,    result,     crDefault,   resultHint},
    {CONTROL(L8),          {320, 416, 3, 16},    fitsText, {},                clYellow,  result,     crDefault,   resultHint},
    {CONTROL(L9),          {320, 432, 3, 16},    fitsText, {},                clLime,    result,     crDefault,   resultHint},
    {CONTROL(L10),         {320, 448, 3, 16},    fitsText, {},                clYellow,  result,     crDefault,   resultHint},
    {CONTROL(L11),         {320, 464, 3, 16},    fitsText, {},                clLime,    result,     crDefault,   resultHint},
    {CONTROL(L12),         {320, 480, 3, 16},    fitsText, {},                clYellow,  result,     crDefault,   resultHint},
    {CONTROL(Label28),     {8, 256, 179, 13},    fitsText, inputCaption(16),  clAqua,    window,     crDefault,   inputCaption(16)},
    {CONTROL(Label29),     {8, 272, 155, 13},    fitsText, inputCaption(17),  clAqua,    window,     crDefault,   inputCaption(17)},
    {CONTROL(Bevel1),      {8, 290, 313, 9},     fixed,    {},                clSilver,  window,     crDefault,   {}},
    {CONTROL(StaticText1), {102, 8, 538, 33},    fixed,    "Vantrel",         clRed,     banner,     crCross,     "Vantrel"},
    {CONTROL(Edit1),       {348, 47, 157, 18},   fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit2),       {348, 63, 157, 18},   fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit3),       {348, 79, 157, 18},   fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit4),       {348, 95, 157, 18},   fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit5),       {348, 111, 157, 18},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit6),       {348, 127, 157, 18},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit7),       {348, 143, 157, 18},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit8),       {348, 159, 157, 18},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit9),       {348, 175, 157, 18},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit10),      {348, 192, 157, 17},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit11),      {348, 208, 45, 17},   fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit12),      {404, 208, 45, 17},   fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit13),      {460, 208, 45, 19},   fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit14),      {348, 224, 157, 17},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit15),      {348, 239, 157, 18},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit16),      {348, 255, 157, 18},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(Edit17),      {348, 270, 157, 19},  fixed,    "0",               clInfoBk,  window,     crIBeam,     introduced},
    {CONTROL(BitBtn1),     {540, 89, 161, 56},   fixed,    {},                clBtnFace, window,     crHandPoint, calculateHint},
    {CONTROL(BitBtn2),     {556, 193, 129, 56},  fixed,    {},                clBtnFace, window,     crHandPoint, "Output from program"},
};
// clang-format on

#undef CONTROL

static_assert(std::size(kControls) == 63);

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// The fixed colours, and the platform's for the system colours.
QColor colorOf(Colour colour) {
    switch (colour) {
    case clSilver:
        return {192, 192, 192};
    case clAqua:
        return {0, 255, 255};
    case clLime:
        return {0, 255, 0};
    case clYellow:
        return {255, 255, 0};
    case clRed:
        return {255, 0, 0};
    case clInfoBk:
        return QApplication::palette().color(QPalette::ToolTipBase);
    case clBtnFace:
        return QApplication::palette().color(QPalette::Button);
    }
    return {};
}

QFont fontOf(Font font) {
    switch (font) {
    case window:
        return windowFont();
    case windowBold: {
        QFont bold = windowFont();
        bold.setBold(true);
        return bold;
    }
    case result:
        return resultFont();
    case banner:
        return bannerFont();
    }
    return {};
}

void setPointer(QWidget* control, Pointer cursor) {
    switch (cursor) {
    case crDefault:
        return;
    case crDrag:
        control->setCursor(dragCursor());
        return;
    case crCross:
        control->setCursor(Qt::CrossCursor);
        return;
    case crIBeam:
        control->setCursor(Qt::IBeamCursor);
        return;
    case crHandPoint:
        control->setCursor(Qt::PointingHandCursor);
        return;
    }
}

// What differs between the kinds; the rest is common to every row.
void configure(TLabel* label, const ControlRow& row) {
    if (row.size == fixed) {
        label->setAutoSize(false);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    label->setText(text(row.text));
}

void configure(TStaticText* banner, const ControlRow& row) {
    banner->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    banner->setText(text(row.text));
}

void configure(TEdit* edit, const ControlRow& row) {
    edit->setText(text(row.text));
}

void configure(TImage*, const ControlRow&) {}
void configure(TBitBtn*, const ControlRow&) {}
void configure(TBevel*, const ControlRow&) {}

// The row's colour behind the text, and the window text colour in front of
// it where that reads on it, as on the platform's default palette; a dark
// palette's light text on a fixed light strip would not, so black takes its
// place. The button face and its text stay the style's own.
void paint(QWidget* control, const ControlRow& row) {
    if (row.colour == clBtnFace)
        return;
    const QColor background = colorOf(row.colour);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    setControlColors(control, background,
                     row.font == banner ? QColor(0, 0, 255) : readableOn(background, windowText));
}

// The control built from the first row that `matches`.
template <class Control, class Match> Control* builtFrom(TForm1* form, Match matches) {
    for (const ControlRow& row : kControls) {
        const auto* member = std::get_if<Control * TForm1::*>(&row.member);
        if (member && matches(row))
            return form->**member;
    }
    return nullptr;
}

template <class Control> Control* build(TForm1* form, const ControlRow& row) {
    auto* control = new Control(form);
    control->setObjectName(text(row.name));
    paint(control, row);
    if (row.font != window)
        control->setFont(fontOf(row.font));
    if (!row.hint.empty()) {
        control->setToolTip(text(row.hint));
        control->setToolTipDuration(hintHidePause);
    }
    setPointer(control, row.cursor);
    configure(control, row);
    // Last: a label that fits its text has its size from the text in its
    // final font and keeps only its place.
    if (row.size == fitsText)
        control->move(row.rect.topLeft());
    else
        control->setGeometry(row.rect);
    return control;
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    installAccessibleInterfaces();
    const WindowFontAsDefault whileBuilding;
    setWindowTitle(QStringLiteral("Vantrel"));
    setControlColor(this, colorOf(clSilver));
    setFont(windowFont());
    setFixedSize(741, 501);
    setScreenPosition({25, 24});
    setWindowIcon(applicationIcon());

    for (const ControlRow& row : kControls) {
        std::visit(
            [&](auto member) {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                this->*member = build<Control>(this, row);
            },
            row.member);
    }

    Image1->setPicture(circuitDiagram());
    BitBtn1->setGlyph(calculateGlyph());
    BitBtn2->setGlyph(exitGlyph());

    // The fields and labels in the order of the quantities they show. A
    // screen reader hears each field by its caption and each result by its
    // value, or "no result" before there is one; both are labelled by the
    // caption on their row. A screen reader reads a field's label in place of
    // its name, so the caption shared by the core's three sizes labels none:
    // each is heard by its own name, which says which size it holds.
    const auto captionLabel = [this](std::string_view caption) {
        return builtFrom<TLabel>(this, [&](const ControlRow& row) { return row.text == caption; });
    };
    for (std::size_t k = 0; k < kInputQuantities.size(); ++k) {
        const vantrel::InputQuantity& quantity = kInputQuantities[k];
        entries_[k] = builtFrom<TEdit>(
            this, [&](const ControlRow& row) { return row.name == quantity.field; });
        QString name = text(quantity.caption);
        if (!quantity.part.empty())
            name += QStringLiteral(", ") + text(quantity.part);
        entries_[k]->setAccessibleName(name);
        if (quantity.part.empty())
            captionLabel(quantity.caption)->setBuddy(entries_[k]);
    }
    for (std::size_t k = 0; k < kResultQuantities.size(); ++k) {
        const vantrel::ResultQuantity& quantity = kResultQuantities[k];
        results_[k] = builtFrom<TLabel>(
            this, [&](const ControlRow& row) { return row.name == quantity.label; });
        results_[k]->setEmptyName(QStringLiteral("no result"));
        captionLabel(quantity.caption)->setBuddy(results_[k]);
    }
    BitBtn1->setAccessibleName(QStringLiteral("Calculate"));
    // The word its picture shows.
    BitBtn2->setAccessibleName(QStringLiteral("Close"));

    // Tab order is creation order: Edit1..Edit17, then the two buttons.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(BitBtn2); });
}

void TForm1::announceResults() {
    if (!QAccessible::isActive())
        return;
    if (!notice_)
        notice_ = new TNotice(this);
    QString message = QStringLiteral("New results.");
    for (std::size_t k = 0; k < results_.size(); ++k)
        message += QLatin1Char(' ') + text(kResultQuantities[k].caption) + QLatin1Char(' ') +
                   results_[k]->text() + QLatin1Char('.');
    notice_->announce(message);
}

void TForm1::changeEvent(QEvent* event) {
    TForm::changeEvent(event);
    // A new desktop palette reaches the window as a change of its own
    // palette: new system colours and a new window text to choose against.
    if (event->type() != QEvent::PaletteChange)
        return;
    for (const ControlRow& row : kControls)
        if (auto* control = findChild<QWidget*>(text(row.name), Qt::FindDirectChildrenOnly))
            paint(control, row);
}
