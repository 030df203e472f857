#pragma once

// The arithmetic's faults: the members of the program's error family that
// the checked division and the single store raise.

#include "errors/Exceptions.h"

#include <string>
#include <utility>

namespace vantrel {

// The step of the design calculation (1 to 14) where an arithmetic fault
// arose, or kNoStep for one outside it (storing an entry's number).
inline constexpr int kNoStep = 0;

// Arithmetic faults of the design calculation (and of storing an entry's
// number in single precision). They mean the design cannot be computed, not
// a bug: the user changes the entries and tries again. Each carries the step
// where it arose; the message does not show it.
class EMathError : public Exception {
public:
    explicit EMathError(std::string message, int step = kNoStep)
        : Exception(std::move(message)), step_(step) {}
    int step() const noexcept { return step_; }

private:
    int step_;
};

// Zero divided by zero.
class EInvalidOp : public EMathError {
public:
    explicit EInvalidOp(int step = kNoStep)
        : EMathError("Invalid floating point operation", step) {}
};

// A non-zero finite number divided by zero.
class EZeroDivide : public EMathError {
public:
    explicit EZeroDivide(int step = kNoStep)
        : EMathError("Floating point division by zero", step) {}
};

// A value beyond the largest finite single after rounding.
class EOverflow : public EMathError {
public:
    explicit EOverflow(int step = kNoStep) : EMathError("Floating point overflow", step) {}
};

} // namespace vantrel
