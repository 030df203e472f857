// The yardstick for the main window's start-up: standard Qt controls of the
// same kinds, at the same 63 places and with the same texts, read from the
// window's own table, in the default font and palettes, with no style
// sheets, no pictures and no fonts of its own. With --same-faces it shows its
// texts in the main window's faces instead (FreeSans: 11 px, 11 px bold for
// the two "X", 13 px for the results, 19 px underlined for the banner), to
// tell what those faces cost from the rest.
// Only the table's constants are used: nothing of the window's code is linked.

#include "ui/ConverterControls.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace {

using vantrel::converter_controls::ControlRow;
using vantrel::converter_controls::Font;
using vantrel::converter_controls::kControls;

QFont faceOf(Font face) {
    QFont font(QStringLiteral("FreeSans"));
    font.setPixelSize(face == Font::banner ? 19 : face == Font::result ? 13 : 11);
    font.setBold(face == Font::windowBold);
    font.setUnderline(face == Font::banner);
    return font;
}

// The standard control for the row's kind: a line edit for an entry field, a
// push button for a button, a sunken frame for the bevel and a label for the
// rest (the picture, the banner, captions and results).
QWidget* make(const ControlRow& row, QWidget* window) {
    const QString text =
        QString::fromUtf8(row.text.data(), static_cast<qsizetype>(row.text.size()));
    return std::visit(
        [&](auto member) -> QWidget* {
            using Control = std::remove_pointer_t<
                std::remove_reference_t<decltype(std::declval<TForm1&>().*member)>>;
            if constexpr (std::is_same_v<Control, TEdit>) {
                return new QLineEdit(text, window);
            } else if constexpr (std::is_same_v<Control, TBitBtn>) {
                return new QPushButton(text, window);
            } else if constexpr (std::is_same_v<Control, TBevel>) {
                auto* frame = new QFrame(window);
                frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
                return frame;
            } else {
                return new QLabel(text, window);
            }
        },
        row.member);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool sameFaces = QCoreApplication::arguments().contains(QStringLiteral("--same-faces"));
    if (sameFaces)
        QApplication::setFont(faceOf(Font::window));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Plain"));
    window.setFixedSize(741, 501);
    for (const ControlRow& row : kControls) {
        QWidget* widget = make(row, &window);
        if (sameFaces && row.font != Font::window)
            widget->setFont(faceOf(row.font));
        widget->setGeometry(row.rect);
    }
    window.show();
    return application.exec();
}
