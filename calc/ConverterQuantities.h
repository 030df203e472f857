#pragma once

// The seventeen inputs and twelve results as one table: the record member,
// the control that shows it, the caption on its row, its unit and, for
// results, the decimals it is shown with. The window, its commands, the
// sweep, the tests and the benchmarks all read these rows; nothing else
// lists the quantities.

#include "calc/ConverterInputs.h"
#include "calc/ConverterResults.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vantrel {

struct InputQuantity {
    float ConverterInputs::*member;
    std::string_view name;    // the member's name
    std::string_view field;   // the entry field, "Edit1".."Edit17"
    std::string_view caption; // the caption on its row
    // Which of the fields sharing one caption this is ("outer diameter"), or
    // empty where the field has its row to itself.
    std::string_view part;
    // The unit of the number, as the caption means it, in ASCII symbols
    // ("kHz", "uH", "ohm"); "1" for a plain ratio.
    std::string_view unit;
};

struct ResultQuantity {
    float ConverterResults::*member;
    std::string_view name;    // the member's name
    std::string_view label;   // the result label, "L1".."L12"
    std::string_view caption; // the caption on its row
    int decimals;             // 2, or 0 for whole ohms
    std::string_view unit;    // as for the inputs
};

// The unit as a result's caption words it, its last item after ", " ("W",
// "square of the millimeter"): what the window's user reads beside the value,
// where `unit` is the plain symbol that tables carry.
constexpr std::string_view captionUnit(const ResultQuantity& quantity) {
    const std::string_view caption = quantity.caption;
    const std::size_t comma = caption.rfind(", ");
    return comma == std::string_view::npos ? std::string_view{} : caption.substr(comma + 2);
}

// In the order of the record and of the fields, Edit1 first.
inline constexpr std::array<InputQuantity, 17> kInputQuantities{{
    {&ConverterInputs::loadCurrent, "loadCurrent", "Edit1", "Current of the load, A", "", "A"},
    {&ConverterInputs::loadVoltage, "loadVoltage", "Edit2", "Voltage of the load, V", "", "V"},
    {&ConverterInputs::efficiencyPercent, "efficiencyPercent", "Edit3",
     "Supposed coefficient of efficiency converter, %", "", "%"},
    {&ConverterInputs::supplyVoltage, "supplyVoltage", "Edit4", "Voltage, supplying converter G, V",
     "", "V"},
    {&ConverterInputs::saturationVoltage, "saturationVoltage", "Edit5",
     "Voltage of the saturation each of transistor VT1, VT2, V", "", "V"},
    {&ConverterInputs::currentGain, "currentGain", "Edit6",
     "h21e each of transistor VT1, VT2, once", "", "1"},
    {&ConverterInputs::baseEmitterVoltage, "baseEmitterVoltage", "Edit7",
     "The voltage base-emitter open transistor VT1, VT2, V", "", "V"},
    {&ConverterInputs::givenFrequency, "givenFrequency", "Edit8",
     "Givenned frequency of the transformation, kHz", "", "kHz"},
    {&ConverterInputs::baseWindingTurns, "baseWindingTurns", "Edit9",
     "The amount whorl in base winding TV1 (w2 = w3), pieces.", "", "turns"},
    {&ConverterInputs::primaryTurns, "primaryTurns", "Edit10",
     "Amount whorl in 1 winding TV1, pieces", "", "turns"},
    {&ConverterInputs::coreOuterDiameter, "coreOuterDiameter", "Edit11",
     "Standard size chosen as bases TV1 kernel, mm", "outer diameter", "mm"},
    {&ConverterInputs::coreInnerDiameter, "coreInnerDiameter", "Edit12",
     "Standard size chosen as bases TV1 kernel, mm", "inner diameter", "mm"},
    {&ConverterInputs::coreHeight, "coreHeight", "Edit13",
     "Standard size chosen as bases TV1 kernel, mm", "height", "mm"},
    {&ConverterInputs::corePermeability, "corePermeability", "Edit14",
     "Absolute maximum magnetic permeability kernel TV1, Gn/m", "", "H/m"},
    {&ConverterInputs::baseEmitterResistance, "baseEmitterResistance", "Edit15",
     "Dynamic resistance chain base-emitter each of VT1, VT2, Om", "", "ohm"},
    {&ConverterInputs::coreMaxInduction, "coreMaxInduction", "Edit16",
     "Bm material of the basis kernel TV1, T", "", "T"},
    {&ConverterInputs::coreFillFactor, "coreFillFactor", "Edit17",
     "Factor of the filling kernel TV1, %", "", "%"},
}};

// In the order of the record and of the labels, L1 first.
inline constexpr std::array<ResultQuantity, 12> kResultQuantities{{
    {&ConverterResults::loadPower, "loadPower", "L1", "Power comsumed by load, W", 2, "W"},
    {&ConverterResults::peakCollectorCurrent, "peakCollectorCurrent", "L2",
     "Maximum current collector VT1, VT2, A", 2, "A"},
    {&ConverterResults::minBaseCurrent, "minBaseCurrent", "L3",
     "Minimum current of the base each for transistor VT1, VT2, A", 2, "A"},
    {&ConverterResults::primaryInductance, "primaryInductance", "L4",
     "Inductance 1 windings of the transformer TV1, mkH", 2, "uH"},
    {&ConverterResults::meanPathLength, "meanPathLength", "L5",
     "Average length to power line kernel TV1, cm", 2, "cm"},
    {&ConverterResults::coreCrossSection, "coreCrossSection", "L6",
     "Section kernel TV1, square of the millimeter", 2, "mm^2"},
    {&ConverterResults::computedPrimaryTurns, "computedPrimaryTurns", "L7",
     "The number whorl 1 windings of the transformer TV1, pieces", 2, "turns"},
    {&ConverterResults::resistorR1, "resistorR1", "L8", "Resistance of the resistor R1, Ohm", 0,
     "ohm"},
    {&ConverterResults::primaryVoltage, "primaryVoltage", "L9",
     "Voltage on 1 winding TV1 (half of the range), V", 2, "V"},
    {&ConverterResults::baseWindingVoltage, "baseWindingVoltage", "L10",
     "Voltage on winding 2, 3 transformer TV1, V", 2, "V"},
    {&ConverterResults::tv2Winding2Voltage, "tv2Winding2Voltage", "L11",
     "Voltage on 2 winding of the transformer TV2, V", 2, "V"},
    {&ConverterResults::computedFrequency, "computedFrequency", "L12",
     "Accounting frequency of the transformation, kHz", 2, "kHz"},
}};

static_assert(
    [] {
        for (const ResultQuantity& quantity : kResultQuantities)
            if (captionUnit(quantity).empty())
                return false;
        return true;
    }(),
    "every result caption ends in its unit");

} // namespace vantrel
