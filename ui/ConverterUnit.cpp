#include "ui/ConverterUnit.h"

#include "calc/ConverterQuantities.h"
#include "press/ResultsAnnouncement.h"
#include "ui/ConverterControls.h"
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

using namespace vantrel::converter_controls;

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
    notice_->announce(resultsMessage());
}

QString TForm1::resultsMessage() const {
    std::array<std::string, 12> texts;
    for (std::size_t k = 0; k < results_.size(); ++k)
        texts[k] = results_[k]->text().toStdString();
    return QString::fromStdString(vantrel::resultsAnnouncement(texts));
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
