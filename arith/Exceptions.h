#pragma once

// The error family of the program. Every error that leaves a command is one
// of these; the application's error handler shows its message and carries on.

#include <stdexcept>
#include <string>
#include <utility>

namespace vantrel {

// Base of the family: carries the text the user will read.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Silent abort: unwinds a command without any message.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// Bad input: an entry text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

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

// Underflow is masked in this program and never raised; the class exists so
// that the family is complete for callers that name it.
class EUnderflow : public EMathError {
public:
    explicit EUnderflow(int step = kNoStep) : EMathError("Floating point underflow", step) {}
};

} // namespace vantrel
