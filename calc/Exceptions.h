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

// Arithmetic faults of the design calculation (and of storing an entry's
// number in single precision). They mean the design cannot be computed, not
// a bug: the user changes the entries and tries again.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// Zero divided by zero.
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

// A non-zero finite number divided by zero.
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

// A value beyond the largest finite single after rounding.
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// Underflow is masked in this program and never raised; the class exists so
// that the family is complete for callers that name it.
class EUnderflow : public EMathError {
public:
    EUnderflow() : EMathError("Floating point underflow") {}
};

} // namespace vantrel
