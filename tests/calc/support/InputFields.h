/*
 * Pairs each input's member pointer with a printable name, so that a loop can read an input and
 * label it without spelling out the members; describe in Outcome.cpp walks the table this way.
 */
#pragma once

// The seventeen inputs by index, for tests that vary or print them in a loop.

#include "calc/ConverterInputs.h"

#include <array>
#include <string_view>

namespace vantrel::calctest {

struct InputField {
    // Bound to no object: inputs.*field.member picks the value out of whichever inputs are at
    // hand.
    float ConverterInputs::*member;
    std::string_view name;
};

// The size is fixed, so dropping a line still compiles but leaves a null member pointer and an
// empty name at the end.
inline constexpr std::array<InputField, 17> kInputFields{{
    {&ConverterInputs::loadCurrent, "loadCurrent"},
    {&ConverterInputs::loadVoltage, "loadVoltage"},
    {&ConverterInputs::efficiencyPercent, "efficiencyPercent"},
    {&ConverterInputs::supplyVoltage, "supplyVoltage"},
    {&ConverterInputs::saturationVoltage, "saturationVoltage"},
    {&ConverterInputs::currentGain, "currentGain"},
    {&ConverterInputs::baseEmitterVoltage, "baseEmitterVoltage"},
    {&ConverterInputs::givenFrequency, "givenFrequency"},
    {&ConverterInputs::baseWindingTurns, "baseWindingTurns"},
    {&ConverterInputs::primaryTurns, "primaryTurns"},
    {&ConverterInputs::coreOuterDiameter, "coreOuterDiameter"},
    {&ConverterInputs::coreInnerDiameter, "coreInnerDiameter"},
    {&ConverterInputs::coreHeight, "coreHeight"},
    {&ConverterInputs::corePermeability, "corePermeability"},
    {&ConverterInputs::baseEmitterResistance, "baseEmitterResistance"},
    {&ConverterInputs::coreMaxInduction, "coreMaxInduction"},
    {&ConverterInputs::coreFillFactor, "coreFillFactor"},
}};

} // namespace vantrel::calctest
