#pragma once

#include "calc/ConverterInputs.h"
#include "calc/ConverterResults.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vantrel {

// The steps of one calculation whose square root met a negative argument, in
// the order met. The calculation has two roots; after the first one's NaN
// the second cannot meet one, yet there is room for both.
class DomainErrorSteps {
public:
    void clear() noexcept { count_ = 0; }
    void add(int step) noexcept {
        if (count_ < steps_.size())
            steps_[count_++] = step;
    }
    std::span<const int> steps() const noexcept { return {steps_.data(), count_}; }
    bool empty() const noexcept { return count_ == 0; }
    static constexpr std::size_t kCapacity = 2;

private:
    std::array<int, kCapacity> steps_{};
    std::size_t count_ = 0;
};

// One step of the calculation as the calculation itself numbers it.
struct CalculationStep {
    int number;                // 1 to 14, the order the steps run in
    std::string_view quantity; // what it produces: a result's name, "turnsRatio" or "meanDiameter"
    bool divides;   // a checked division: a zero divisor raises EZeroDivide or EInvalidOp
    bool takesRoot; // a square root: a negative argument is a domain error
    bool stores;    // rounded to single: beyond its range raises EOverflow (false: a copy)
};

// The fourteen steps, in the order they run.
std::span<const CalculationStep> calculationSteps() noexcept;

// The design calculation: fourteen steps, each in extended precision in the
// written order and stored in single precision before any later step reads it.
//
// Raises EInvalidOp (zero divided by zero), EZeroDivide or EOverflow at the
// step where the fault arises, carrying that step, and then returns nothing.
// A negative square-root argument is no fault: its step goes into
// `domainErrors` and the calculation goes on with NaN. `domainErrors` is
// cleared first and keeps what was met before a fault. No other state
// survives a call; several threads may calculate at once.
ConverterResults calculateConverter(const ConverterInputs& inputs, DomainErrorSteps& domainErrors);

} // namespace vantrel
