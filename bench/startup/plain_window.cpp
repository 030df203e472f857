// The yardstick for the main window's start-up: standard Qt controls of the
// same kinds, at the same 63 places and with the same texts, in the default
// font and palettes, with no style sheets, no pictures and no fonts of its
// own. With --same-faces it shows its texts in the main window's three
// faces instead (FreeSans: 11 px, 11 px bold for the two "X", 19 px
// underlined for the banner), to tell what those faces cost from the rest.

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <iterator>

namespace {

enum class Kind { Label, Edit, Button, Frame };
enum class Face { Regular, Bold, Banner };

struct Control {
    Kind kind;
    int left, top, width, height;
    const char* text;
    Face face;
};

// Creation order, as the main window builds them.
constexpr Control kControls[] = {
    {Kind::Label, 406, 310, 327, 179, "", Face::Regular},
    {Kind::Label, 8, 48, 100, 13, "Current of the load, A", Face::Regular},
    {Kind::Label, 8, 64, 102, 13, "Voltage of the load, V", Face::Regular},
    {Kind::Label, 8, 80, 222, 13, "Supposed coefficient of efficiency converter, %", Face::Regular},
    {Kind::Label, 8, 96, 158, 13, "Voltage, supplying converter G, V", Face::Regular},
    {Kind::Label, 8, 112, 261, 13, "Voltage of the saturation each of transistor VT1, VT2, V",
     Face::Regular},
    {Kind::Label, 8, 303, 138, 13, "Power comsumed by load, W", Face::Regular},
    {Kind::Label, 8, 319, 185, 13, "Maximum current collector VT1, VT2, A", Face::Regular},
    {Kind::Label, 8, 128, 187, 13, "h21e each of transistor VT1, VT2, once", Face::Regular},
    {Kind::Label, 8, 335, 282, 13, "Minimum current of the base each for transistor VT1, VT2, A",
     Face::Regular},
    {Kind::Label, 8, 144, 251, 13, "The voltage base-emitter open transistor VT1, VT2, V",
     Face::Regular},
    {Kind::Label, 8, 160, 220, 13, "Givenned frequency of the transformation, kHz", Face::Regular},
    {Kind::Label, 8, 192, 183, 13, "Amount whorl in 1 winding TV1, pieces", Face::Regular},
    {Kind::Label, 8, 176, 273, 13, "The amount whorl in base winding TV1 (w2 = w3), pieces.",
     Face::Regular},
    {Kind::Label, 8, 351, 243, 13, "Inductance 1 windings of the transformer TV1, mkH",
     Face::Regular},
    {Kind::Label, 8, 208, 224, 13, "Standard size chosen as bases TV1 kernel, mm", Face::Regular},
    {Kind::Label, 8, 367, 210, 13, "Average length to power line kernel TV1, cm", Face::Regular},
    {Kind::Label, 8, 383, 204, 13, "Section kernel TV1, square of the millimeter", Face::Regular},
    {Kind::Label, 8, 224, 279, 13, "Absolute maximum magnetic permeability kernel TV1, Gn/m",
     Face::Regular},
    {Kind::Label, 8, 399, 283, 13, "The number whorl 1 windings of the transformer TV1, pieces",
     Face::Regular},
    {Kind::Label, 8, 415, 164, 13, "Resistance of the resistor R1, Ohm", Face::Regular},
    {Kind::Label, 8, 240, 291, 13, "Dynamic resistance chain base-emitter each of VT1, VT2, Om",
     Face::Regular},
    {Kind::Label, 8, 431, 221, 13, "Voltage on 1 winding TV1 (half of the range), V",
     Face::Regular},
    {Kind::Label, 8, 447, 202, 13, "Voltage on winding 2, 3 transformer TV1, V", Face::Regular},
    {Kind::Label, 8, 463, 220, 13, "Voltage on 2 winding of the transformer TV2, V", Face::Regular},
    {Kind::Label, 8, 481, 228, 13, "Accounting frequency of the transformation, kHz",
     Face::Regular},
    {Kind::Label, 451, 210, 9, 13, "X", Face::Bold},
    {Kind::Label, 395, 210, 9, 13, "X", Face::Bold},
    {Kind::Label, 320, 304, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 320, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 336, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 352, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 368, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 384, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 400, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 416, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 432, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 448, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 464, 3, 16, "", Face::Regular},
    {Kind::Label, 320, 480, 3, 16, "", Face::Regular},
    {Kind::Label, 8, 256, 179, 13, "Bm material of the basis kernel TV1, T", Face::Regular},
    {Kind::Label, 8, 272, 155, 13, "Factor of the filling kernel TV1, %", Face::Regular},
    {Kind::Frame, 8, 290, 313, 9, "", Face::Regular},
    {Kind::Label, 102, 8, 538, 33, "Vantrel", Face::Banner},
    {Kind::Edit, 348, 47, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 63, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 79, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 95, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 111, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 127, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 143, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 159, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 175, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 192, 157, 17, "0", Face::Regular},
    {Kind::Edit, 348, 208, 45, 17, "0", Face::Regular},
    {Kind::Edit, 404, 208, 45, 17, "0", Face::Regular},
    {Kind::Edit, 460, 208, 45, 19, "0", Face::Regular},
    {Kind::Edit, 348, 224, 157, 17, "0", Face::Regular},
    {Kind::Edit, 348, 239, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 255, 157, 18, "0", Face::Regular},
    {Kind::Edit, 348, 270, 157, 19, "0", Face::Regular},
    {Kind::Button, 540, 89, 161, 56, "Calculate", Face::Regular},
    {Kind::Button, 556, 193, 129, 56, "Exit", Face::Regular},
};
static_assert(std::size(kControls) == 63);

QFont faceOf(Face face) {
    QFont font(QStringLiteral("FreeSans"));
    font.setPixelSize(face == Face::Banner ? 19 : 11);
    font.setBold(face == Face::Bold);
    font.setUnderline(face == Face::Banner);
    return font;
}

QWidget* make(const Control& control, QWidget* window) {
    const QString text = QString::fromLatin1(control.text);
    switch (control.kind) {
    case Kind::Label:
        return new QLabel(text, window);
    case Kind::Edit:
        return new QLineEdit(text, window);
    case Kind::Button:
        return new QPushButton(text, window);
    case Kind::Frame: {
        auto* frame = new QFrame(window);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        return frame;
    }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool sameFaces = QCoreApplication::arguments().contains(QStringLiteral("--same-faces"));
    if (sameFaces)
        QApplication::setFont(faceOf(Face::Regular));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Plain"));
    window.setFixedSize(741, 501);
    for (const Control& control : kControls) {
        QWidget* widget = make(control, &window);
        if (sameFaces && control.face != Face::Regular)
            widget->setFont(faceOf(control.face));
        widget->setGeometry(control.left, control.top, control.width, control.height);
    }
    window.show();
    return application.exec();
}
