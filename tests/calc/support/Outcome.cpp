/*
 * Turns outcomes and inputs into text for failure messages, and a count of completed stores into
 * the step that was under way. Both describe functions print their singles through bitsAndValue,
 * so bits and value appear side by side.
 */
#include "tests/calc/support/Outcome.h"

#include "tests/calc/support/InputFields.h"

#include <bit>
#include <cstdio>
#include <stdexcept>

namespace vantrel::calctest {
namespace {

// Nine significant digits are enough to tell any two finite singles apart; 1.0 gives "3F800000
// (1)".
std::string bitsAndValue(std::uint32_t bits) {
    char text[48];
    std::snprintf(text, sizeof text, "%08X (%.9g)", static_cast<unsigned>(bits),
                  static_cast<double>(std::bit_cast<float>(bits)));
    return text;
}

} // namespace

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::none:
        return "none";
    case Fault::invalidOperation:
        return "invalid operation";
    case Fault::divisionByZero:
        return "division by zero";
    case Fault::overflow:
        return "overflow";
    }
    return "?";
}

int stepAfterStores(std::size_t completedStores) {
    // A count of 11 gives step 13, since step 12 stores nothing. After all 13 stores no step is
    // left to name, so that count throws.
    if (completedStores >= kStoringSteps.size())
        throw std::logic_error("a fault after the last store");
    return kStoringSteps[completedStores];
}

std::string describe(const Outcome& outcome) {
    std::string text = "fault: ";
    text += faultName(outcome.fault);
    if (outcome.fault != Fault::none)
        text += " in step " + std::to_string(outcome.faultStep);
    text += "\ndomain reports:";
    for (const DomainReport& report : outcome.domainReports)
        text += " step " + std::to_string(report.step) + " \"" + report.text + "\"";
    text += "\nstores:";
    // Store i belongs to kStoringSteps[i], so the list must not be longer than that table.
    for (std::size_t i = 0; i < outcome.stores.size(); ++i)
        text +=
            "\n  step " + std::to_string(kStoringSteps[i]) + ": " + bitsAndValue(outcome.stores[i]);
    // After a fault the results are only zeros, so they are left out.
    if (outcome.fault == Fault::none) {
        text += "\nresults:";
        for (std::uint32_t bits : outcome.results)
            text += "\n  " + bitsAndValue(bits);
    }
    return text;
}

std::string describe(const ConverterInputs& inputs) {
    std::string text;
    for (const InputField& field : kInputFields) {
        text += "  ";
        text += field.name;
        text += " = " + bitsAndValue(std::bit_cast<std::uint32_t>(inputs.*field.member)) + "\n";
    }
    return text;
}

} // namespace vantrel::calctest
