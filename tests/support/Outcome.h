#pragma once

// What one calculation did, in a form that both the program (observed from
// outside) and the reference model can report, so that the two can be
// compared field by field.

#include "calc/CalculateConverter.h"
#include "calc/ConverterInputs.h"
#include "calc/ConverterResults.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::test {

enum class Fault { none, invalidOperation, divisionByZero, overflow };

const char* faultName(Fault fault);

// The steps whose value is stored in single precision, in the order the
// stores happen, as the calculation lists its steps.
const std::vector<CalculationStep>& storingSteps();

// The position of a result among L1..L12, as the quantities table has it.
std::size_t resultIndex(float ConverterResults::*member);

// The bit patterns of the twelve results, L1 first.
std::array<std::uint32_t, 12> resultBits(const ConverterResults& results);

struct DomainReport {
    int step;
    std::string text;
    bool operator==(const DomainReport&) const = default;
};

struct Outcome {
    Fault fault = Fault::none;
    int faultStep = 0; // 0 when no fault
    std::vector<DomainReport> domainReports;
    std::array<std::uint32_t, 12> results{}; // L1..L12; all zero after a fault
    // Every stored single in order, intermediate ones included. Only the
    // reference can report them, so they take no part in comparisons.
    std::vector<std::uint32_t> stores;

    bool operator==(const Outcome& other) const {
        return fault == other.fault && faultStep == other.faultStep &&
               domainReports == other.domainReports && results == other.results;
    }
};

std::string describe(const Outcome& outcome);
std::string describe(const ConverterInputs& inputs);

} // namespace vantrel::test
