// The two commands of the main window: Calculate and Exit.

#include "ui/ConverterUnit.h"

#include "press/Press.h"
#include "ui/DecimalSeparator.h"
#include "ui/ErrorBoxes.h"
#include "ui/EventGuard.h"
#include "ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QEvent>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

void calculate(const TForm1& form) {
    // Taken once: a locale change handled inside a box must not split one
    // press between two separators.
    const char separator = vantrel::decimalSeparator();

    const auto fields = form.entryFields();
    std::array<std::string, 17> texts;
    std::array<std::string_view, 17> entries;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        texts[k] = fields[k]->text().toStdString();
        entries[k] = texts[k];
    }

    const vantrel::PressOutcome outcome = vantrel::press(entries, separator);

    // Every box stands over the main window: right after another box has
    // closed the desktop may report no active window at all.
    for (const vantrel::PressBox& box : outcome.boxes)
        vantrel::showMessageBox(vantrel::pressBoxRequest(box, Form1));
    if (!outcome.changesResults)
        return;

    const auto labels = form.resultLabels();
    for (std::size_t k = 0; k < labels.size(); ++k)
        labels[k]->setText(QString::fromStdString(outcome.results[k]));
}

} // namespace

void TForm1::BitBtn1Click(QObject* /*Sender*/) {
    vantrel::runGuarded([this] { calculate(*this); });
}

void TForm1::BitBtn2Click(QObject* /*Sender*/) {
    // Posted, not sent: events already queued are handled before the loop
    // takes the request and ends with code 0.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}
