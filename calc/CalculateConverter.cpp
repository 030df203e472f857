#include "calc/CalculateConverter.h"

#include "calc/Extended.h"
#include "calc/FloatEnvironment.h"
#include "calc/SquareRoot.h"

namespace vantrel {
namespace {

using X = Extended;

// Decimal constants are the nearest doubles, widened exactly; writing them as
// long double literals would change the results.
constexpr X kHundredth = 0.01;
constexpr X kTenth = 0.1;
constexpr X kPi = 3.14159265358;

// Rounded to double for the root, as the square root takes a double.
X rootOf(X x, int step) {
    return vantrel::sqrt(static_cast<double>(x), step);
}

} // namespace

ConverterResults calculateConverter(const ConverterInputs& in) {
    const ExtendedPrecisionScope fpu;

    // Every step reads single values only; X(v) widens them exactly. Each
    // check is given the number of its step, which a fault then carries.
    const float loadPower = storeSingle(X(in.loadCurrent) * X(in.loadVoltage), 1);

    const float peakCollectorCurrent =
        storeSingle(checkedDivide(X(2) * X(loadPower),
                                  (X(in.supplyVoltage) - X(2) * X(in.saturationVoltage)) *
                                      (X(in.efficiencyPercent) * kHundredth),
                                  2),
                    2);

    const float minBaseCurrent = storeSingle(
        rootOf(checkedDivide(X(peakCollectorCurrent), X(in.currentGain), 3), 3) * X(0.5), 3);

    const float turnsRatio =
        storeSingle(checkedDivide(X(in.primaryTurns), X(in.baseWindingTurns), 4), 4);

    const float primaryInductance = storeSingle(
        checkedDivide((X(turnsRatio) * X(turnsRatio)) * X(in.baseEmitterVoltage),
                      ((X(4) * X(in.givenFrequency)) * X(1000)) * X(minBaseCurrent), 5) *
            X(1000000),
        5);

    const float meanDiameter =
        storeSingle((X(in.coreOuterDiameter) + X(in.coreInnerDiameter)) * X(0.5), 6);

    const float meanPathLength = storeSingle((kPi * X(meanDiameter)) * kTenth, 7);

    const float coreCrossSection = storeSingle(
        ((X(in.coreOuterDiameter) - X(in.coreInnerDiameter)) * X(0.5)) * X(in.coreHeight), 8);

    const float computedPrimaryTurns =
        storeSingle(rootOf(checkedDivide((X(primaryInductance) * X(meanPathLength)) * kHundredth,
                                         X(in.corePermeability) * X(coreCrossSection), 9),
                           9),
                    9);

    const float resistorR1 =
        storeSingle(((X(70) * X(turnsRatio)) * X(turnsRatio)) * X(in.baseEmitterResistance), 10);

    const float primaryVoltage = storeSingle(X(turnsRatio) * X(in.baseEmitterVoltage), 11);

    const float baseWindingVoltage = in.baseEmitterVoltage;

    const float tv2Winding2Voltage =
        storeSingle((X(resistorR1) * X(minBaseCurrent)) + X(primaryVoltage), 13);

    const float computedFrequency =
        storeSingle(checkedDivide(X(primaryVoltage) * X(10000),
                                  ((((X(4) * X(computedPrimaryTurns)) * X(in.coreMaxInduction)) *
                                    X(coreCrossSection)) *
                                   X(in.coreFillFactor)) *
                                      kTenth,
                                  14),
                    14);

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
