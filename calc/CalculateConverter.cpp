/*
 * Computes the converter design in fourteen numbered steps, from load power to working frequency.
 * The table kSteps fixes each step's number and its permitted checks, and compile-time assertions
 * keep that table consistent. calculateConverter runs the steps top to bottom through Step
 * objects, which pass the step's number to every checked division, root and store. Each step reads
 * the inputs and the rounded singles of earlier steps, so the order of the steps and of the
 * operations inside them is part of the result. Negative roots are collected in the caller's
 * DomainErrorSteps.
 */
#include "calc/CalculateConverter.h"

#include "arith/Extended.h"
#include "arith/FloatEnvironment.h"
#include "arith/SquareRoot.h"

#include <cstddef>

namespace vantrel {
namespace {

using X = Extended;

// Each step's number is written here alone; the checks of a step take it
// from this table, and a step can use only the checks it lists.
constexpr std::array<CalculationStep, 14> kSteps{{
    {1, "loadPower", false, false, true},
    {2, "peakCollectorCurrent", true, false, true},
    {3, "minBaseCurrent", true, true, true},
    {4, "turnsRatio", true, false, true},
    {5, "primaryInductance", true, false, true},
    {6, "meanDiameter", false, false, true},
    {7, "meanPathLength", false, false, true},
    {8, "coreCrossSection", false, false, true},
    {9, "computedPrimaryTurns", true, true, true},
    {10, "resistorR1", false, false, true},
    {11, "primaryVoltage", false, false, true},
    {12, "baseWindingVoltage", false, false, false},
    {13, "tv2Winding2Voltage", false, false, true},
    {14, "computedFrequency", true, false, true},
}};

consteval bool numberedInOrder() {
    for (std::size_t i = 0; i < kSteps.size(); ++i)
        if (kSteps[i].number != static_cast<int>(i + 1))
            return false;
    return true;
}
// Step finds a row by its zero-based index but reports the row's own number, so row 8 must carry
// number 9. A row inserted without renumbering stops the build here.
static_assert(numberedInOrder());

consteval std::size_t rootCount() {
    std::size_t count = 0;
    for (const CalculationStep& step : kSteps)
        count += step.takesRoot ? 1 : 0;
    return count;
}
// DomainErrorSteps::add silently drops entries once full. Steps 3 and 9 take roots, which just
// fills the capacity of 2; a third root needs a larger kCapacity.
static_assert(rootCount() <= DomainErrorSteps::kCapacity);

// The place of the step that produces `quantity`; no such step does not compile.
consteval std::size_t stepOf(std::string_view quantity) {
    for (std::size_t i = 0; i < kSteps.size(); ++i)
        if (kSteps[i].quantity == quantity)
            return i;
    // Reaching a throw during constant evaluation is a compile error, so a misspelled quantity
    // never becomes a run-time exception.
    throw "no step produces this quantity";
}

// The checks of one step, each handed the step's number.
template <std::size_t index> class Step {
public:
    explicit Step(DomainErrorSteps& domainErrors) : domainErrors_(domainErrors) {}

    // The requires clause turns a division in a step whose row says divides = false into a compile
    // error; root and store are guarded likewise.
    X divide(X dividend, X divisor) const requires(kSteps[index].divides) {
        return checkedDivide(dividend, divisor, kNumber);
    }

    // Rounded to double for the root, as the square root takes a double.
    X root(X x) const requires(kSteps[index].takesRoot) {
        return vantrel::sqrt(static_cast<double>(x), [this] { domainErrors_.add(kNumber); });
    }

    float store(X value) const requires(kSteps[index].stores) {
        return storeSingle(value, kNumber);
    }

private:
    static constexpr int kNumber = kSteps[index].number;
    DomainErrorSteps& domainErrors_;
};

// Decimal constants are the nearest doubles, widened exactly; writing them as
// long double literals would change the results.
constexpr X kHundredth = 0.01;
constexpr X kTenth = 0.1;
constexpr X kPi = 3.14159265358;

} // namespace

std::span<const CalculationStep> calculationSteps() noexcept {
    return kSteps;
}

ConverterResults calculateConverter(const ConverterInputs& in, DomainErrorSteps& domainErrors) {
    domainErrors.clear();
    const ExtendedArithmeticScope arithmetic;

    // Every step reads single values only; X(v) widens them exactly.
    const Step<stepOf("loadPower")> loadPowerStep(domainErrors);
    const float loadPower = loadPowerStep.store(X(in.loadCurrent) * X(in.loadVoltage));

    const Step<stepOf("peakCollectorCurrent")> peakCollectorCurrentStep(domainErrors);
    // The percentage becomes a fraction in the divisor. With 40 W, 12 V supply, 1 V saturation and
    // 80 %: 80 / ((12 - 2) * 0.8) = 10 A.
    const float peakCollectorCurrent =
        peakCollectorCurrentStep.store(peakCollectorCurrentStep.divide(
            X(2) * X(loadPower), (X(in.supplyVoltage) - X(2) * X(in.saturationVoltage)) *
                                     (X(in.efficiencyPercent) * kHundredth)));

    const Step<stepOf("minBaseCurrent")> minBaseCurrentStep(domainErrors);
    // The root is halved after it is taken: 10 A with gain 40 gives 0.25, root 0.5, result 0.25 A.
    // A negative quotient makes this NaN, which then spreads to primaryInductance,
    // computedPrimaryTurns, tv2Winding2Voltage and computedFrequency.
    const float minBaseCurrent =
        minBaseCurrentStep.store(minBaseCurrentStep.root(minBaseCurrentStep.divide(
                                     X(peakCollectorCurrent), X(in.currentGain))) *
                                 X(0.5));

    const Step<stepOf("turnsRatio")> turnsRatioStep(domainErrors);
    const float turnsRatio =
        turnsRatioStep.store(turnsRatioStep.divide(X(in.primaryTurns), X(in.baseWindingTurns)));

    const Step<stepOf("primaryInductance")> primaryInductanceStep(domainErrors);
    // The factor 1000 turns kHz into Hz and 1000000 turns H into uH. Ratio 2, 1 V, 50 kHz and 0.25
    // A give 4 / 50000 * 1000000 = 80 uH.
    const float primaryInductance = primaryInductanceStep.store(
        primaryInductanceStep.divide((X(turnsRatio) * X(turnsRatio)) * X(in.baseEmitterVoltage),
                                     ((X(4) * X(in.givenFrequency)) * X(1000)) *
                                         X(minBaseCurrent)) *
        X(1000000));

    const Step<stepOf("meanDiameter")> meanDiameterStep(domainErrors);
    const float meanDiameter =
        meanDiameterStep.store((X(in.coreOuterDiameter) + X(in.coreInnerDiameter)) * X(0.5));

    const Step<stepOf("meanPathLength")> meanPathLengthStep(domainErrors);
    const float meanPathLength = meanPathLengthStep.store((kPi * X(meanDiameter)) * kTenth);

    const Step<stepOf("coreCrossSection")> coreCrossSectionStep(domainErrors);
    // Half the difference of the diameters is the ring's radial width: 20 and 10 mm with height 5
    // mm give 25 mm^2. Equal diameters give zero, which step 9 then divides by.
    const float coreCrossSection = coreCrossSectionStep.store(
        ((X(in.coreOuterDiameter) - X(in.coreInnerDiameter)) * X(0.5)) * X(in.coreHeight));

    const Step<stepOf("computedPrimaryTurns")> computedPrimaryTurnsStep(domainErrors);
    // kHundredth turns the path from cm to m; the micro of uH and the square metres in a mm^2 then
    // cancel, so no other scale is needed.
    const float computedPrimaryTurns = computedPrimaryTurnsStep.store(computedPrimaryTurnsStep.root(
        computedPrimaryTurnsStep.divide((X(primaryInductance) * X(meanPathLength)) * kHundredth,
                                        X(in.corePermeability) * X(coreCrossSection))));

    const Step<stepOf("resistorR1")> resistorR1Step(domainErrors);
    const float resistorR1 = resistorR1Step.store(((X(70) * X(turnsRatio)) * X(turnsRatio)) *
                                                  X(in.baseEmitterResistance));

    const Step<stepOf("primaryVoltage")> primaryVoltageStep(domainErrors);
    const float primaryVoltage = primaryVoltageStep.store(X(turnsRatio) * X(in.baseEmitterVoltage));

    // A copy: no arithmetic, nothing to check.
    const float baseWindingVoltage = in.baseEmitterVoltage;

    const Step<stepOf("tv2Winding2Voltage")> tv2Winding2VoltageStep(domainErrors);
    const float tv2Winding2Voltage =
        tv2Winding2VoltageStep.store((X(resistorR1) * X(minBaseCurrent)) + X(primaryVoltage));

    const Step<stepOf("computedFrequency")> computedFrequencyStep(domainErrors);
    // The factors 10000 and kTenth together convert mm^2, percent and Hz to a result in kHz. For 2
    // V, 10 turns, 0.5 T, 25 mm^2 and 80 %: 20000 / 4000 = 5 kHz.
    const float computedFrequency = computedFrequencyStep.store(computedFrequencyStep.divide(
        X(primaryVoltage) * X(10000),
        ((((X(4) * X(computedPrimaryTurns)) * X(in.coreMaxInduction)) * X(coreCrossSection)) *
         X(in.coreFillFactor)) *
            kTenth));

    // turnsRatio and meanDiameter serve only as intermediates and are not returned. Designated
    // initializers must keep the member order of ConverterResults.
    return ConverterResults{
        .loadPower = loadPower,
        .peakCollectorCurrent = peakCollectorCurrent,
        .minBaseCurrent = minBaseCurrent,
        .primaryInductance = primaryInductance,
        .meanPathLength = meanPathLength,
        .coreCrossSection = coreCrossSection,
        .computedPrimaryTurns = computedPrimaryTurns,
        .resistorR1 = resistorR1,
        .primaryVoltage = primaryVoltage,
        .baseWindingVoltage = baseWindingVoltage,
        .tv2Winding2Voltage = tv2Winding2Voltage,
        .computedFrequency = computedFrequency,
    };
}

} // namespace vantrel
