/*
 * Gives outcomes and inputs a readable form for test messages and ties stored values to their
 * places in the calculation's own tables. Results are handled as bit patterns, so comparing them
 * is exact. The quantities table fixes the order of the results, and the filtered step list names
 * the step behind each store.
 */
#include "tests/support/Outcome.h"

#include "arith/BitCast.h"
#include "calc/ConverterQuantities.h"

#include <cstdio>
#include <stdexcept>

namespace vantrel::test {
namespace {

std::string bitsAndValue(std::uint32_t bits) {
    char text[48];
    // Nine significant digits tell any two singles apart; 3F800000 prints as "3F800000 (1)".
    std::snprintf(text, sizeof text, "%08X (%.9g)", static_cast<unsigned>(bits),
                  static_cast<double>(bitCast<float>(bits)));
    return text;
}

} // namespace

const std::vector<CalculationStep>& storingSteps() {
    // Filtered once, on the first call; later calls return the same list.
    static const std::vector<CalculationStep> steps = [] {
        std::vector<CalculationStep> storing;
        for (const CalculationStep& step : calculationSteps())
            if (step.stores)
                storing.push_back(step);
        return storing;
    }();
    return steps;
}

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
    // Reached only by a value outside the enumeration.
    return "?";
}

// Compares pointers to members, not values, so equal results cannot be confused; a member missing
// from the table throws.
std::size_t resultIndex(float ConverterResults::*member) {
    for (std::size_t i = 0; i < kResultQuantities.size(); ++i)
        if (kResultQuantities[i].member == member)
            return i;
    throw std::logic_error("not a member of the quantities table");
}

std::array<std::uint32_t, 12> resultBits(const ConverterResults& results) {
    std::array<std::uint32_t, 12> bits{};
    // Walks the same table as resultIndex, so bits[resultIndex(member)] is that member's pattern.
    for (std::size_t i = 0; i < kResultQuantities.size(); ++i)
        bits[i] = bitCast<std::uint32_t>(results.*kResultQuantities[i].member);
    return bits;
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
    // The i-th store belongs to the i-th storing step, so there must be no more stores than
    // storing steps. Fewer are fine, and an outcome without stores prints the heading alone.
    for (std::size_t i = 0; i < outcome.stores.size(); ++i)
        text += "\n  step " + std::to_string(storingSteps()[i].number) + ": " +
                bitsAndValue(outcome.stores[i]);
    // After a fault the results are only zeros and are left out.
    if (outcome.fault == Fault::none) {
        text += "\nresults:";
        for (std::size_t i = 0; i < kResultQuantities.size(); ++i) {
            text += "\n  ";
            text += kResultQuantities[i].name;
            text += " = " + bitsAndValue(outcome.results[i]);
        }
    }
    return text;
}

std::string describe(const ConverterInputs& inputs) {
    std::string text;
    for (const InputQuantity& quantity : kInputQuantities) {
        text += "  ";
        text += quantity.name;
        text += " = " + bitsAndValue(bitCast<std::uint32_t>(inputs.*quantity.member)) + "\n";
    }
    return text;
}

} // namespace vantrel::test
