#pragma once

namespace vantrel {

// The twelve results, in the order of the result labels L1..L12, each in the
// unit of its caption. Any of them may be NaN after a square-root domain error.
struct ConverterResults {
    float loadPower;            // W
    float peakCollectorCurrent; // A
    float minBaseCurrent;       // A
    float primaryInductance;    // uH
    float meanPathLength;       // cm
    float coreCrossSection;     // mm^2
    float computedPrimaryTurns; // turns
    float resistorR1;           // ohm
    float primaryVoltage;       // V
    float baseWindingVoltage;   // V
    float tv2Winding2Voltage;   // V
    float computedFrequency;    // kHz
};

} // namespace vantrel
