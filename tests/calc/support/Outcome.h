#pragma once

// What one calculation did, in a form that both the program (observed through
// the store probe) and the reference model can report, so that the two can be
// compared field by field.

#include "calc/ConverterInputs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::calctest {

enum class Fault { none, invalidOperation, divisionByZero, overflow };

const char* faultName(Fault fault);

// The steps whose value is stored in single precision, in the order the
// stores happen; step 12 is a plain copy and stores nothing. A calculation
// that stopped after n completed stores stopped in step kStoringSteps[n].
inline constexpr std::array<int, 13> kStoringSteps{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14};

int stepAfterStores(std::size_t completedStores);

struct DomainReport {
    int step;
    std::string text;
    bool operator==(const DomainReport&) const = default;
};

struct Outcome {
    Fault fault = Fault::none;
    int faultStep = 0; // 0 when no fault
    std::vector<DomainReport> domainReports;
    std::vector<std::uint32_t> stores;       // every stored single, in order
    std::array<std::uint32_t, 12> results{}; // L1..L12; all zero after a fault
    bool operator==(const Outcome&) const = default;
};

std::string describe(const Outcome& outcome);
std::string describe(const ConverterInputs& inputs);

} // namespace vantrel::calctest
