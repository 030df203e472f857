/*
 * Describes the window as constant data to be walked row by row. CONTROL ties a row to its TForm1
 * member, the caption helpers fetch wording from the quantity tables, and the named hint strings
 * supply tooltips with wording of their own. Row order carries meaning, because it decides which
 * control covers another. Colours, faces and pointers are only symbols here, so code that reads
 * kControls has to map them to real ones. The table is built at compile time, and an assertion
 * fixes its length.
 */
#pragma once

// The main window's 63 controls as one table, a row per control in creation
// order: the member it is kept in (whose type is its kind), its name, place
// and size, text, colours, face, pointer and tooltip. The window is built
// from these rows; the start-up benchmark builds its plain yardstick from
// them too.

#include "calc/ConverterQuantities.h"
#include "ui/ConverterUnit.h"

#include <QRect>

#include <iterator>
#include <string_view>
#include <variant>

namespace vantrel::converter_controls {

using vantrel::kInputQuantities;
using vantrel::kResultQuantities;

// In the table clAqua goes with input captions and clInfoBk with entry fields, while results
// alternate between clLime and clYellow. A result's caption and value share the colour: result 3
// is clLime in both Label9 and L3, so change such rows in pairs.
enum class Colour { clSilver, clAqua, clLime, clYellow, clRed, clInfoBk, clBtnFace };
// windowBold serves only the two "X" labels, result the labels L1 to L12, and banner StaticText1;
// the other rows use window.
enum class Font { window, windowBold, result, banner };
enum class Pointer { crDefault, crDrag, crCross, crIBeam, crHandPoint };
// A label either sizes itself to its text or keeps its rectangle and
// centres its text in it.
enum class Size { fitsText, fixed };

// The member a control is kept in; its type is the control's kind.
using Member = std::variant<TImage * TForm1::*, TStaticText * TForm1::*, TLabel * TForm1::*,
                            TEdit * TForm1::*, TBitBtn * TForm1::*, TBevel * TForm1::*>;

// An aggregate filled by position, so the field order has to match the initialisers in kControls.
// The string views own nothing: the characters behind them must outlive the table, as string
// literals do.
struct ControlRow {
    // A pointer to member names a place in TForm1, not an object, so a form is needed to reach the
    // control. The declared type selects the variant alternative at compile time; a member of a
    // type that Member does not list will not compile.
    Member member;
    std::string_view name;
    // Left, top, width and height, not two corners. Edit1 starts at 47 and is 18 high, so it
    // shares rows 63 and 64 with Edit2, which starts at 63 and, as the later row, lies on top.
    QRect rect; // for labels that fit their text, the width is the design face's
    // L1 to L12 have no text at first and use fitsText, so their width follows the result put in
    // them. One wider than 86 pixels runs from 320 past 406, where Image1 begins.
    Size size;
    std::string_view text;
    Colour colour;
    Font font;
    Pointer cursor;
    std::string_view hint; // empty: no tooltip
};

// Counted from 1, so inputCaption(1) reads element 0. There is no range check, but kControls is
// constexpr, and a number outside the list used in a row stops the build.
inline constexpr std::string_view inputCaption(int number) {
    // Label numbers do not follow caption numbers: Label8 shows caption 6, and Label12 shows 10
    // while Label13 shows 9. Captions 12 and 13 are not used in the table, where Edit11, Edit12
    // and Edit13 stand in one line beside Label15 with caption 11.
    return kInputQuantities[static_cast<std::size_t>(number - 1)].caption;
}

// Counted from 1 in the order of L1 to L12, not of the caption labels: resultCaption(3) belongs to
// Label9, which sits at 335 beside L3 at 336.
inline constexpr std::string_view resultCaption(int number) {
    return kResultQuantities[static_cast<std::size_t>(number - 1)].caption;
}

inline constexpr std::string_view introduced = "The introduced data.";
inline constexpr std::string_view resultHint = "Result calculation";
inline constexpr std::string_view scheme =
    "Scheme two-phase half bridge converter with self-excitation";
// Adjacent literals are joined with nothing between them, so the blank that ends the first piece
// is needed to separate "all" from "input".
inline constexpr std::string_view calculateHint =
    "Calculate! For reception of the correct result calculation it is necessary to enter all "
    "input data";
// Replaces inputCaption(14) as the tooltip of Label18, which still shows that caption as its text.
// Label21 does the same with caption 15.
inline constexpr std::string_view label18Hint =
    "Absolute maximum magnetic permeability kernel TV1 in "
    "mode of the change the magnetization on full cycle, Gn/m";
inline constexpr std::string_view label21Hint =
    "Dynamic resistance chain base-emitter each of transistor "
    "VT1, VT2, in worker to point of the input feature, Om";

// Gives two initialisers at once: CONTROL(Edit1) fills member with &TForm1::Edit1 and name with
// "Edit1", so the two cannot disagree. It is undefined after the table to keep such a general name
// out of the including files. The using enum lines below put the enumerators in one scope, so no
// two of these enums may share an enumerator name.
#define CONTROL(name) &TForm1::name, #name

using enum Colour;
using enum Font;
using enum Pointer;
using enum Size;

// Creation order, which is also painting order: later rows paint over
// earlier ones, so a long result covers the picture.
// clang-format off
inline constexpr ControlRow kControls[] = {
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

// Stops the build when a row is added or lost without this number being changed. It checks the
// count alone: a control listed twice in place of another, or a row in the wrong position, still
// passes.
static_assert(std::size(kControls) == 63);

} // namespace vantrel::converter_controls
