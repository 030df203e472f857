/*
 * Catches whatever a handler throws and passes it to a replaceable error handler; if that one
 * throws too, the new exception goes to standard error.
 */
#include "ui/EventGuard.h"

#include "ui/Hook.h"

#include <cstdio>
#include <utility>

namespace vantrel {
namespace {

void reportToStandardError(std::exception_ptr error) {
    try {
        // `error` must hold an exception; rethrowing it is how its type and text are reached.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fputs("unknown error\n", stderr);
    }
}

Hook<void(std::exception_ptr)>& errorHandler() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Hook<void(std::exception_ptr)> hook(reportToStandardError);
    return hook;
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler) {
    return errorHandler().install(std::move(handler));
}

void handleError(std::exception_ptr error) noexcept {
    try {
        errorHandler()(error);
    } catch (...) {
        // Showing the error failed as well; the loop must still go on.
        reportToStandardError(std::current_exception());
    }
}

void runGuarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        handleError(std::current_exception());
    }
}

} // namespace vantrel
