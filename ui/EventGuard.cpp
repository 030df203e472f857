#include "ui/EventGuard.h"

#include <cstdio>
#include <utility>

namespace vantrel {
namespace {

void reportToStandardError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fputs("unknown error\n", stderr);
    }
}

ErrorHandler& currentHandler() {
    static ErrorHandler handler = reportToStandardError;
    return handler;
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler) {
    if (!handler)
        handler = reportToStandardError;
    return std::exchange(currentHandler(), std::move(handler));
}

void handleError(std::exception_ptr error) noexcept {
    try {
        currentHandler()(error);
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
