// The two commands of the main window: Calculate and Exit.

#include "ui/ConverterUnit.h"

#include "calc/CalculateConverter.h"
#include "calc/ConverterQuantities.h"
#include "calc/FloatEnvironment.h"
#include "numtext/EntryRule.h"
#include "numtext/ResultRule.h"
#include "ui/DecimalSeparator.h"
#include "ui/EventGuard.h"

#include <QCoreApplication>
#include <QEvent>

#include <array>
#include <cstddef>
#include <string>

namespace {

using vantrel::ConverterInputs;
using vantrel::ConverterResults;
using vantrel::kInputQuantities;
using vantrel::kResultQuantities;

void calculate(const TForm1& form) {
    // Taken once: a locale change handled inside the domain-error box must
    // not split one press between two separators.
    const char separator = vantrel::decimalSeparator();

    // Each number is stored before the next text is looked at, so an
    // overflow is reported ahead of a bad text in a later field.
    ConverterInputs inputs{};
    const auto fields = form.entryFields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const std::string text = fields[k]->text().toStdString();
        inputs.*kInputQuantities[k].member =
            vantrel::storeSingle(vantrel::parseEntryText(text, separator));
    }

    const ConverterResults results = vantrel::calculateConverter(inputs);

    // All texts are made before the first label changes: all twelve or none.
    std::array<QString, 12> texts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const vantrel::ResultQuantity& quantity = kResultQuantities[k];
        texts[k] = QString::fromStdString(
            vantrel::formatResultText(results.*quantity.member, quantity.decimals, separator));
    }
    const auto labels = form.resultLabels();
    for (std::size_t k = 0; k < labels.size(); ++k)
        labels[k]->setText(texts[k]);
}

} // namespace

void TForm1::BitBtn1Click(QObject* /*Sender*/) {
    vantrel::runGuarded([this] {
        calculate(*this);
        // Reached only when all twelve labels were written.
        announceResults();
    });
}

void TForm1::BitBtn2Click(QObject* /*Sender*/) {
    // Posted, not sent: events already queued are handled before the loop
    // takes the request and ends with code 0.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}
