#pragma once

// The guard around every handler that Qt calls. Qt's widget libraries are
// built without exception support, so an error must never unwind through
// them: it is caught where Qt hands the event to us and passed on to the
// application's error handler, and the event loop carries on.

#include <exception>
#include <functional>

namespace vantrel {

// Receives every error that escapes a guarded handler.
using ErrorHandler = std::function<void(std::exception_ptr error)>;

// Installs the handler and returns the previous one. An empty handler
// restores the default, which writes the error's text to standard error.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Runs `handler`; whatever it throws goes to the error handler instead.
void runGuarded(const std::function<void()>& handler) noexcept;

// Passes `error` to the error handler; for guards that catch by themselves.
void handleError(std::exception_ptr error) noexcept;

} // namespace vantrel
