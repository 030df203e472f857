// The yardstick for the main window's start-up: standard Qt controls of the
// same kinds, at the same 63 places and with the same texts, in the default
// font and palettes, with no style sheets, no pictures and no fonts of its
// own.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <iterator>

namespace {

enum class Kind { Label, Edit, Button, Frame };

struct Control {
    Kind kind;
    int left, top, width, height;
    const char* text;
};

// Creation order, as the main window builds them.
constexpr Control kControls[] = {
    {Kind::Label, 406, 310, 327, 179, ""},
    {Kind::Label, 8, 48, 100, 13, "Current of the load, A"},
    {Kind::Label, 8, 64, 102, 13, "Voltage of the load, V"},
    {Kind::Label, 8, 80, 222, 13, "Supposed coefficient of efficiency converter, %"},
    {Kind::Label, 8, 96, 158, 13, "Voltage, supplying converter G, V"},
    {Kind::Label, 8, 112, 261, 13, "Voltage of the saturation each of transistor VT1, VT2, V"},
    {Kind::Label, 8, 303, 138, 13, "Power comsumed by load, W"},
    {Kind::Label, 8, 319, 185, 13, "Maximum current collector VT1, VT2, A"},
    {Kind::Label, 8, 128, 187, 13, "h21e each of transistor VT1, VT2, once"},
    {Kind::Label, 8, 335, 282, 13, "Minimum current of the base each for transistor VT1, VT2, A"},
    {Kind::Label, 8, 144, 251, 13, "The voltage base-emitter open transistor VT1, VT2, V"},
    {Kind::Label, 8, 160, 220, 13, "Givenned frequency of the transformation, kHz"},
    {Kind::Label, 8, 192, 183, 13, "Amount whorl in 1 winding TV1, pieces"},
    {Kind::Label, 8, 176, 273, 13, "The amount whorl in base winding TV1 (w2 = w3), pieces."},
    {Kind::Label, 8, 351, 243, 13, "Inductance 1 windings of the transformer TV1, mkH"},
    {Kind::Label, 8, 208, 224, 13, "Standard size chosen as bases TV1 kernel, mm"},
    {Kind::Label, 8, 367, 210, 13, "Average length to power line kernel TV1, cm"},
    {Kind::Label, 8, 383, 204, 13, "Section kernel TV1, square of the millimeter"},
    {Kind::Label, 8, 224, 279, 13, "Absolute maximum magnetic permeability kernel TV1, Gn/m"},
    {Kind::Label, 8, 399, 283, 13, "The number whorl 1 windings of the transformer TV1, pieces"},
    {Kind::Label, 8, 415, 164, 13, "Resistance of the resistor R1, Ohm"},
    {Kind::Label, 8, 240, 291, 13, "Dynamic resistance chain base-emitter each of VT1, VT2, Om"},
    {Kind::Label, 8, 431, 221, 13, "Voltage on 1 winding TV1 (half of the range), V"},
    {Kind::Label, 8, 447, 202, 13, "Voltage on winding 2, 3 transformer TV1, V"},
    {Kind::Label, 8, 463, 220, 13, "Voltage on 2 winding of the transformer TV2, V"},
    {Kind::Label, 8, 481, 228, 13, "Accounting frequency of the transformation, kHz"},
    {Kind::Label, 451, 210, 9, 13, "X"},
    {Kind::Label, 395, 210, 9, 13, "X"},
    {Kind::Label, 320, 304, 3, 16, ""},
    {Kind::Label, 320, 320, 3, 16, ""},
    {Kind::Label, 320, 336, 3, 16, ""},
    {Kind::Label, 320, 352, 3, 16, ""},
    {Kind::Label, 320, 368, 3, 16, ""},
    {Kind::Label, 320, 384, 3, 16, ""},
    {Kind::Label, 320, 400, 3, 16, ""},
    {Kind::Label, 320, 416, 3, 16, ""},
    {Kind::Label, 320, 432, 3, 16, ""},
    {Kind::Label, 320, 448, 3, 16, ""},
    {Kind::Label, 320, 464, 3, 16, ""},
    {Kind::Label, 320, 480, 3, 16, ""},
    {Kind::Label, 8, 256, 179, 13, "Bm material of the basis kernel TV1, T"},
    {Kind::Label, 8, 272, 155, 13, "Factor of the filling kernel TV1, %"},
    {Kind::Frame, 8, 290, 313, 9, ""},
    {Kind::Label, 102, 8, 538, 33, "Vantrel"},
    {Kind::Edit, 348, 47, 157, 18, "0"},
    {Kind::Edit, 348, 63, 157, 18, "0"},
    {Kind::Edit, 348, 79, 157, 18, "0"},
    {Kind::Edit, 348, 95, 157, 18, "0"},
    {Kind::Edit, 348, 111, 157, 18, "0"},
    {Kind::Edit, 348, 127, 157, 18, "0"},
    {Kind::Edit, 348, 143, 157, 18, "0"},
    {Kind::Edit, 348, 159, 157, 18, "0"},
    {Kind::Edit, 348, 175, 157, 18, "0"},
    {Kind::Edit, 348, 192, 157, 17, "0"},
    {Kind::Edit, 348, 208, 45, 17, "0"},
    {Kind::Edit, 404, 208, 45, 17, "0"},
    {Kind::Edit, 460, 208, 45, 19, "0"},
    {Kind::Edit, 348, 224, 157, 17, "0"},
    {Kind::Edit, 348, 239, 157, 18, "0"},
    {Kind::Edit, 348, 255, 157, 18, "0"},
    {Kind::Edit, 348, 270, 157, 19, "0"},
    {Kind::Button, 540, 89, 161, 56, "Calculate"},
    {Kind::Button, 556, 193, 129, 56, "Exit"},
};
static_assert(std::size(kControls) == 63);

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
    QWidget window;
    window.setWindowTitle(QStringLiteral("Plain"));
    window.setFixedSize(741, 501);
    for (const Control& control : kControls)
        make(control, &window)
            ->setGeometry(control.left, control.top, control.width, control.height);
    window.show();
    return application.exec();
}
