#pragma once

// The error family of the program. Every error that leaves a command is one
// of these; the application's error handler shows its message and carries
// on. The arithmetic's faults (arith/MathErrors.h) are members too.

#include <exception>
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

// Silent abort: unwinds a command without any message; the error handler
// drops it.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// Bad input: an entry text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace vantrel
