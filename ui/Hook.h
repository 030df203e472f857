#pragma once

// A replaceable function with a built-in default: the seam through which the
// program lets a test (or the window) take over a report or a box.

#include <functional>
#include <utility>

namespace vantrel {

template <class Signature> class Hook;

// Holds the function now in force. Installing an empty function brings the
// fallback back, so the hook is never empty and a call always lands somewhere.
template <class Result, class... Args> class Hook<Result(Args...)> {
public:
    using Function = std::function<Result(Args...)>;

    explicit Hook(Result (*fallback)(Args...)) : fallback_(fallback), current_(fallback) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    // Installs `function` and returns the one it replaces.
    Function install(Function function) {
        if (!function)
            function = fallback_;
        return std::exchange(current_, std::move(function));
    }

    Result operator()(Args... args) const { return current_(std::forward<Args>(args)...); }

private:
    Result (*fallback_)(Args...);
    Function current_;
};

} // namespace vantrel
