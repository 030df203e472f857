#pragma once

// The x87 unit's side of the extended arithmetic: its control word, its six
// exception flags and the scopes that set and keep them. Only the x87 path
// includes this; the rest of the program sees arith/Extended.h.

#include <cstdint>

namespace vantrel {

// The control word now in force.
inline std::uint16_t x87ControlWord() noexcept {
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}

inline void loadX87ControlWord(std::uint16_t cw) noexcept {
    asm volatile("fldcw %0" : : "m"(cw) : "memory");
}

// The six exception flags of the status word (invalid, denormal operand,
// zero divide, overflow, underflow, inexact).
inline constexpr std::uint16_t kX87FlagBits = 0x3F;

// The exception flags now set.
inline std::uint16_t x87StatusFlags() noexcept {
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status & kX87FlagBits;
}

// Replaces the exception flags without delivering anything; the status word
// can only be written through the whole environment.
inline void setX87StatusFlags(std::uint16_t flags) noexcept {
    std::uint16_t environment[14];
    asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
    environment[2] = static_cast<std::uint16_t>((environment[2] & ~kX87FlagBits) | flags);
    asm volatile("fldenv %0" : : "m"(environment) : "memory");
}

inline std::uint32_t sseControl() noexcept {
    std::uint32_t csr = 0;
    asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
    return csr;
}

inline void loadSseControl(std::uint32_t csr) noexcept {
    asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
}

// Puts the x87 unit into 64-bit precision, round to nearest even, all
// conditions masked, for the lifetime of the object, whatever a library may
// have set; restores the previous control word afterwards. The SSE control
// register is brought to its default (nearest, no flush to zero, all masked)
// too when a caller left it otherwise: the compiler does a few single-precision
// steps with SSE instructions, which give the x87 result only under that
// default. Checking first is cheap, loading it is not.
class ExtendedPrecisionScope {
public:
    ExtendedPrecisionScope() noexcept : saved_(x87ControlWord()), savedSse_(sseControl()) {
        loadX87ControlWord(kControlWord);
        if (!sseAtDefault()) [[unlikely]]
            loadSseControl(kSseControl);
    }
    ~ExtendedPrecisionScope() {
        loadX87ControlWord(saved_);
        if (!sseAtDefault()) [[unlikely]]
            loadSseControl(savedSse_);
    }
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

    // The control word this scope loads.
    static constexpr std::uint16_t kControlWord = 0x037F;
    // The SSE control it ensures; the low six bits are status flags.
    static constexpr std::uint32_t kSseControl = 0x1F80;

private:
    bool sseAtDefault() const noexcept { return (savedSse_ & ~0x3Fu) == kSseControl; }

    std::uint16_t saved_;
    std::uint32_t savedSse_;
};

// Whatever the guarded code raises on the x87 unit is cleared when the guard
// ends; flags the caller had set before stay set. Declare it after any scope
// that changes the control word, so that the flags are gone before a control
// word that unmasks them comes back and turns them into a trap.
class X87FlagsGuard {
public:
    X87FlagsGuard() noexcept : saved_(x87StatusFlags()) {}
    ~X87FlagsGuard() {
        if (x87StatusFlags() == saved_)
            return;
        if (saved_ == 0)
            asm volatile("fnclex" : : : "memory");
        else
            setX87StatusFlags(saved_);
    }
    X87FlagsGuard(const X87FlagsGuard&) = delete;
    X87FlagsGuard& operator=(const X87FlagsGuard&) = delete;

private:
    std::uint16_t saved_;
};

} // namespace vantrel
