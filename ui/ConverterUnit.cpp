#include "ui/ConverterUnit.h"

#include "ui/WindowFonts.h"
#include "ui/pictures/Pictures.h"
#include "ui/widgets/Cursors.h"
#include "ui/widgets/HintTiming.h"

#include <QApplication>

TForm1* Form1 = nullptr;

namespace {

const QColor clSilver(192, 192, 192);
const QColor clAqua(0, 255, 255);
const QColor clLime(0, 255, 0);
const QColor clYellow(255, 255, 0);
const QColor clRed(255, 0, 0);
const QColor clBlue(0, 0, 255);

void setHint(QWidget* control, const QString& hint) {
    control->setToolTip(hint);
    control->setToolTipDuration(hintHidePause);
}

// A caption on a strip of its colour; its tooltip repeats it unless told
// otherwise.
TLabel* caption(QWidget* form, int left, int top, const QString& text, const QColor& color,
                const QCursor& cursor, const QString& hint = {}) {
    auto* label = new TLabel(form);
    label->move(left, top);
    label->setColor(color);
    label->setText(text);
    setHint(label, hint.isEmpty() ? text : hint);
    label->setCursor(cursor);
    return label;
}

TLabel* crossMark(QWidget* form, int left, int top) {
    auto* label = new TLabel(form);
    label->setAutoSize(false);
    label->setGeometry(left, top, 9, 13);
    label->setColor(clSilver);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setText(QStringLiteral("X"));
    return label;
}

TLabel* result(QWidget* form, int top, const QColor& color, const QString& name) {
    auto* label = new TLabel(form);
    label->move(320, top);
    label->setColor(color);
    label->setFont(resultFont());
    label->setAccessibleName(name);
    setHint(label, QStringLiteral("Result calculation"));
    return label;
}

TEdit* entry(QWidget* form, int left, int top, int width, int height, const QString& name) {
    auto* edit = new TEdit(form);
    edit->setGeometry(left, top, width, height);
    const QPalette platform = QApplication::palette();
    edit->setColor(platform.color(QPalette::ToolTipBase));
    edit->setTextColor(platform.color(QPalette::WindowText));
    edit->setText(QStringLiteral("0"));
    edit->setAccessibleName(name);
    setHint(edit, QStringLiteral("The introduced data."));
    edit->setCursor(Qt::IBeamCursor);
    return edit;
}

TBitBtn* button(QWidget* form, int left, int top, int width, int height, const QString& name,
                const QString& hint) {
    auto* btn = new TBitBtn(form);
    btn->setGeometry(left, top, width, height);
    btn->setAccessibleName(name);
    setHint(btn, hint);
    btn->setCursor(Qt::PointingHandCursor);
    return btn;
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    const WindowFontAsDefault whileBuilding;
    setWindowTitle(QStringLiteral("Vantrel"));
    setColor(clSilver);
    setFont(windowFont());
    setFixedSize(741, 501);
    move(25, 24);
    setWindowIcon(applicationIcon());

    const QCursor drag = dragCursor();
    const QCursor arrow(Qt::ArrowCursor);
    const QString inCaption[] = {
        QStringLiteral("Current of the load, A"),
        QStringLiteral("Voltage of the load, V"),
        QStringLiteral("Supposed coefficient of efficiency converter, %"),
        QStringLiteral("Voltage, supplying converter G, V"),
        QStringLiteral("Voltage of the saturation each of transistor VT1, VT2, V"),
        QStringLiteral("h21e each of transistor VT1, VT2, once"),
        QStringLiteral("The voltage base-emitter open transistor VT1, VT2, V"),
        QStringLiteral("Givenned frequency of the transformation, kHz"),
        QStringLiteral("The amount whorl in base winding TV1 (w2 = w3), pieces."),
        QStringLiteral("Amount whorl in 1 winding TV1, pieces"),
        QStringLiteral("Standard size chosen as bases TV1 kernel, mm"),
        QStringLiteral("Absolute maximum magnetic permeability kernel TV1, Gn/m"),
        QStringLiteral("Dynamic resistance chain base-emitter each of VT1, VT2, Om"),
        QStringLiteral("Bm material of the basis kernel TV1, T"),
        QStringLiteral("Factor of the filling kernel TV1, %"),
    };
    const QString outCaption[] = {
        QStringLiteral("Power comsumed by load, W"),
        QStringLiteral("Maximum current collector VT1, VT2, A"),
        QStringLiteral("Minimum current of the base each for transistor VT1, VT2, A"),
        QStringLiteral("Inductance 1 windings of the transformer TV1, mkH"),
        QStringLiteral("Average length to power line kernel TV1, cm"),
        QStringLiteral("Section kernel TV1, square of the millimeter"),
        QStringLiteral("The number whorl 1 windings of the transformer TV1, pieces"),
        QStringLiteral("Resistance of the resistor R1, Ohm"),
        QStringLiteral("Voltage on 1 winding TV1 (half of the range), V"),
        QStringLiteral("Voltage on winding 2, 3 transformer TV1, V"),
        QStringLiteral("Voltage on 2 winding of the transformer TV2, V"),
        QStringLiteral("Accounting frequency of the transformation, kHz"),
    };

    // Creation order is painting order: the result labels come after the
    // picture, so a long result paints over it.
    Image1 = new TImage(this);
    Image1->setGeometry(406, 310, 327, 179);
    Image1->setPicture(circuitDiagram());
    setHint(Image1, QStringLiteral("Scheme two-phase half bridge converter with self-excitation"));
    Image1->setCursor(Qt::CrossCursor);

    Label1 = caption(this, 8, 48, inCaption[0], clAqua, drag);
    Label2 = caption(this, 8, 64, inCaption[1], clAqua, drag);
    Label3 = caption(this, 8, 80, inCaption[2], clAqua, drag);
    Label4 = caption(this, 8, 96, inCaption[3], clAqua, drag);
    Label5 = caption(this, 8, 112, inCaption[4], clAqua, drag);
    Label6 = caption(this, 8, 303, outCaption[0], clLime, drag);
    Label7 = caption(this, 8, 319, outCaption[1], clYellow, drag);
    Label8 = caption(this, 8, 128, inCaption[5], clAqua, drag);
    Label9 = caption(this, 8, 335, outCaption[2], clLime, drag);
    Label10 = caption(this, 8, 144, inCaption[6], clAqua, drag);
    Label11 = caption(this, 8, 160, inCaption[7], clAqua, drag);
    Label12 = caption(this, 8, 192, inCaption[9], clAqua, drag);
    Label13 = caption(this, 8, 176, inCaption[8], clAqua, drag);
    Label14 = caption(this, 8, 351, outCaption[3], clYellow, drag);
    Label15 = caption(this, 8, 208, inCaption[10], clAqua, drag);
    Label16 = caption(this, 8, 367, outCaption[4], clLime, drag);
    Label17 = caption(this, 8, 383, outCaption[5], clYellow, drag);
    Label18 = caption(this, 8, 224, inCaption[11], clAqua, drag,
                      QStringLiteral("Absolute maximum magnetic permeability kernel TV1 in mode of "
                                     "the change the magnetization on full cycle, Gn/m"));
    Label19 = caption(this, 8, 399, outCaption[6], clLime, drag);
    Label20 = caption(this, 8, 415, outCaption[7], clYellow, drag);
    Label21 =
        caption(this, 8, 240, inCaption[12], clAqua, drag,
                QStringLiteral("Dynamic resistance chain base-emitter each of transistor VT1, "
                               "VT2, in worker to point of the input feature, Om"));
    Label22 = caption(this, 8, 431, outCaption[8], clLime, drag);
    Label23 = caption(this, 8, 447, outCaption[9], clYellow, drag);
    Label24 = caption(this, 8, 463, outCaption[10], clLime, drag);
    Label25 = caption(this, 8, 481, outCaption[11], clYellow, drag);
    Label26 = crossMark(this, 451, 210);
    Label27 = crossMark(this, 395, 210);

    TLabel** results[] = {&L1, &L2, &L3, &L4, &L5, &L6, &L7, &L8, &L9, &L10, &L11, &L12};
    for (int row = 0; row < 12; ++row)
        *results[row] =
            result(this, 304 + 16 * row, row % 2 == 0 ? clLime : clYellow, outCaption[row]);

    Label28 = caption(this, 8, 256, inCaption[13], clAqua, arrow);
    Label29 = caption(this, 8, 272, inCaption[14], clAqua, arrow);

    Bevel1 = new TBevel(this);
    Bevel1->setGeometry(8, 290, 313, 9);

    StaticText1 = new TStaticText(this);
    StaticText1->setGeometry(102, 8, 538, 33);
    {
        QPalette p = StaticText1->palette();
        p.setColor(QPalette::Window, clRed);
        p.setColor(QPalette::WindowText, clBlue);
        StaticText1->setPalette(p);
    }
    StaticText1->setFont(bannerFont());
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setText(QStringLiteral("Vantrel"));
    setHint(StaticText1, QStringLiteral("Vantrel"));
    StaticText1->setCursor(Qt::CrossCursor);

    Edit1 = entry(this, 348, 47, 157, 18, inCaption[0]);
    Edit2 = entry(this, 348, 63, 157, 18, inCaption[1]);
    Edit3 = entry(this, 348, 79, 157, 18, inCaption[2]);
    Edit4 = entry(this, 348, 95, 157, 18, inCaption[3]);
    Edit5 = entry(this, 348, 111, 157, 18, inCaption[4]);
    Edit6 = entry(this, 348, 127, 157, 18, inCaption[5]);
    Edit7 = entry(this, 348, 143, 157, 18, inCaption[6]);
    Edit8 = entry(this, 348, 159, 157, 18, inCaption[7]);
    Edit9 = entry(this, 348, 175, 157, 18, inCaption[8]);
    Edit10 = entry(this, 348, 192, 157, 17, inCaption[9]);
    Edit11 = entry(this, 348, 208, 45, 17, inCaption[10] + QStringLiteral(", outer diameter"));
    Edit12 = entry(this, 404, 208, 45, 17, inCaption[10] + QStringLiteral(", inner diameter"));
    Edit13 = entry(this, 460, 208, 45, 19, inCaption[10] + QStringLiteral(", height"));
    Edit14 = entry(this, 348, 224, 157, 17, inCaption[11]);
    Edit15 = entry(this, 348, 239, 157, 18, inCaption[12]);
    Edit16 = entry(this, 348, 255, 157, 18, inCaption[13]);
    Edit17 = entry(this, 348, 270, 157, 19, inCaption[14]);

    BitBtn1 = button(this, 540, 89, 161, 56, QStringLiteral("Calculate"),
                     QStringLiteral("Calculate! For reception of the correct result calculation "
                                    "it is necessary to enter all input data"));
    BitBtn2 = button(this, 556, 193, 129, 56, QStringLiteral("Exit"),
                     QStringLiteral("Output from program"));
    BitBtn1->setGlyph(calculateGlyph());
    BitBtn2->setGlyph(exitGlyph());

    const std::array<QWidget*, 19> tabOrder = {
        Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,   Edit9,  Edit10,
        Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, BitBtn1, BitBtn2};
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    QObject::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
    QObject::connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(BitBtn2); });
}

std::array<TEdit*, 17> TForm1::entryFields() const {
    return {Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8, Edit9,
            Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17};
}

std::array<TLabel*, 12> TForm1::resultLabels() const {
    return {L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12};
}
