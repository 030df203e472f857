#pragma once

// Keeps the x87 exception flags as the caller had them.

#include <cstdint>

namespace vantrel {

// Whatever the guarded code raises on the x87 unit (invalid, denormal operand,
// zero divide, overflow, underflow, inexact) is cleared when the guard ends;
// flags the caller had set before stay set. Declare it after any scope that
// changes the control word, so that the flags are gone before a control word
// that unmasks them comes back and turns them into a trap.
class X87FlagsGuard {
public:
    X87FlagsGuard() noexcept : saved_(flags()) {}
    ~X87FlagsGuard() {
        const std::uint16_t now = flags();
        if (now == saved_)
            return;
        if (saved_ == 0)
            asm volatile("fnclex" : : : "memory");
        else
            restore();
    }
    X87FlagsGuard(const X87FlagsGuard&) = delete;
    X87FlagsGuard& operator=(const X87FlagsGuard&) = delete;

    // The six exception flags of the status word.
    static constexpr std::uint16_t kFlagBits = 0x3F;

    // The exception flags now set on the x87 unit.
    static std::uint16_t flags() noexcept {
        std::uint16_t status = 0;
        asm volatile("fnstsw %0" : "=m"(status) : : "memory");
        return status & kFlagBits;
    }

private:
    void restore() const noexcept {
        // The status word can only be written through the whole environment.
        std::uint16_t environment[14];
        asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
        environment[2] = static_cast<std::uint16_t>((environment[2] & ~kFlagBits) | saved_);
        asm volatile("fldenv %0" : : "m"(environment) : "memory");
    }

    std::uint16_t saved_;
};

} // namespace vantrel
