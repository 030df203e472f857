#pragma once

namespace vantrel {

// The seventeen design quantities, in the order of the entry fields, each in
// the unit of its caption. Plain single-precision values, no invariants.
struct ConverterInputs {
    float loadCurrent;           // A
    float loadVoltage;           // V
    float efficiencyPercent;     // %
    float supplyVoltage;         // V, supply G
    float saturationVoltage;     // V, collector-emitter of VT1, VT2
    float currentGain;           // h21e
    float baseEmitterVoltage;    // V, conducting transistor
    float givenFrequency;        // kHz, aimed at
    float baseWindingTurns;      // w2 = w3 of TV1
    float primaryTurns;          // w1 of TV1, as chosen
    float coreOuterDiameter;     // mm
    float coreInnerDiameter;     // mm
    float coreHeight;            // mm
    float corePermeability;      // H/m
    float baseEmitterResistance; // ohm, dynamic
    float coreMaxInduction;      // T
    float coreFillFactor;        // %
};

} // namespace vantrel
