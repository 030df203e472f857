#pragma once

// The two worked designs: a 12 V, 1 A load from 24 V, and a 24 V, 0.5 A load
// from 310 V. The tests check the calculation on them; the sweep's template
// starts from the first.

#include "calc/ConverterInputs.h"

namespace vantrel {

inline constexpr ConverterInputs kWorkedDesign1{
    .loadCurrent = 1.0f,
    .loadVoltage = 12.0f,
    .efficiencyPercent = 80.0f,
    .supplyVoltage = 24.0f,
    .saturationVoltage = 0.5f,
    .currentGain = 20.0f,
    .baseEmitterVoltage = 0.8f,
    .givenFrequency = 25.0f,
    .baseWindingTurns = 4.0f,
    .primaryTurns = 8.0f,
    .coreOuterDiameter = 10.0f,
    .coreInnerDiameter = 6.0f,
    .coreHeight = 3.0f,
    .corePermeability = 0.0025f,
    .baseEmitterResistance = 5.0f,
    .coreMaxInduction = 0.3f,
    .coreFillFactor = 100.0f,
};

inline constexpr ConverterInputs kWorkedDesign2{
    .loadCurrent = 0.5f,
    .loadVoltage = 24.0f,
    .efficiencyPercent = 85.0f,
    .supplyVoltage = 310.0f,
    .saturationVoltage = 1.2f,
    .currentGain = 15.0f,
    .baseEmitterVoltage = 1.1f,
    .givenFrequency = 30.0f,
    .baseWindingTurns = 3.0f,
    .primaryTurns = 10.0f,
    .coreOuterDiameter = 16.0f,
    .coreInnerDiameter = 10.0f,
    .coreHeight = 4.5f,
    .corePermeability = 0.0031f,
    .baseEmitterResistance = 2.0f,
    .coreMaxInduction = 0.25f,
    .coreFillFactor = 90.0f,
};

} // namespace vantrel
