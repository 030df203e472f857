#pragma once

// Random designs for the differential test, in families that each aim at one
// part of the behaviour. A (family, seed, index) triple always gives the same
// design, so any reported case can be rerun on its own.

#include "calc/ConverterInputs.h"

#include <cstdint>
#include <string_view>

namespace vantrel::test {

enum class DesignFamily {
    realistic,      // both examples varied within a factor of two, often as typed decimals
    specialValues,  // realistic, with zeros, negatives, tiny, huge or coinciding entries
    wideRange,      // entries of any finite single value, mixed with realistic ones
    nearThresholds, // one step's value aimed at the single overflow or underflow boundaries
    notANumber,     // negative square-root arguments, with zeros after them
};

inline std::string_view familyName(DesignFamily family) {
    switch (family) {
    case DesignFamily::realistic:
        return "Realistic";
    case DesignFamily::specialValues:
        return "SpecialValues";
    case DesignFamily::wideRange:
        return "WideRange";
    case DesignFamily::nearThresholds:
        return "NearThresholds";
    case DesignFamily::notANumber:
        return "NotANumber";
    }
    return "?";
}

ConverterInputs generateDesign(DesignFamily family, std::uint64_t seed, std::uint64_t index);

} // namespace vantrel::test
