/*
 * Runs calculateConverter once and turns what happened into an Outcome, with the result bits on
 * success or the kind and step of the fault when an exception ends it. The step is worked out from
 * how far completedSingleStores has advanced since the start, both for faults and for the domain
 * reports that arrive during the run.
 */
#include "tests/calc/support/ObservedCalculation.h"

#include "calc/CalculateConverter.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "tests/calc/support/ReporterScope.h"

#include <bit>

namespace vantrel::calctest {
namespace {

std::array<std::uint32_t, 12> bitsOf(const ConverterResults& r) {
    return {std::bit_cast<std::uint32_t>(r.loadPower),
            std::bit_cast<std::uint32_t>(r.peakCollectorCurrent),
            std::bit_cast<std::uint32_t>(r.minBaseCurrent),
            std::bit_cast<std::uint32_t>(r.primaryInductance),
            std::bit_cast<std::uint32_t>(r.meanPathLength),
            std::bit_cast<std::uint32_t>(r.coreCrossSection),
            std::bit_cast<std::uint32_t>(r.computedPrimaryTurns),
            std::bit_cast<std::uint32_t>(r.resistorR1),
            std::bit_cast<std::uint32_t>(r.primaryVoltage),
            std::bit_cast<std::uint32_t>(r.baseWindingVoltage),
            std::bit_cast<std::uint32_t>(r.tv2Winding2Voltage),
            std::bit_cast<std::uint32_t>(r.computedFrequency)};
}

} // namespace

Outcome observeCalculation(const ConverterInputs& inputs) {
    Outcome outcome;
    // Only the difference counts: 40 before and 43 at the fault mean three completed stores, so
    // step 4.
    const std::uint64_t storesBefore = completedSingleStores;
    const auto currentStep = [storesBefore] {
        return stepAfterStores(static_cast<std::size_t>(completedSingleStores - storesBefore));
    };
    // Declared after the objects it refers to, so it is destroyed before them.
    const ReporterScope reporter([&outcome, &currentStep](const std::string& text) {
        outcome.domainReports.push_back({currentStep(), text});
    });
    const auto stopped = [&outcome, &currentStep](Fault fault) {
        outcome.fault = fault;
        outcome.faultStep = currentStep();
    };
    try {
        // When the calculation throws, this assignment does not happen and the results stay zero.
        outcome.results = bitsOf(calculateConverter(inputs));
    } catch (const EInvalidOp&) {
        stopped(Fault::invalidOperation);
    } catch (const EZeroDivide&) {
        stopped(Fault::divisionByZero);
    } catch (const EOverflow&) {
        stopped(Fault::overflow);
    }
    return outcome;
}

} // namespace vantrel::calctest
