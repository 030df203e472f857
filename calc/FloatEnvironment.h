#pragma once

// The floating-point environment of the design calculation.
//
// All arithmetic is x87 extended precision (64-bit significand, round to
// nearest even). Faults are found by explicit checks rather than traps: every
// division goes through checkedDivide and every single-precision store through
// storeSingle, so the order in which faults are raised is visible here.

#include <cmath>
#include <cstdint>
#include <limits>

namespace vantrel {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit format (x86-64)");

// The x87 control word now in force.
inline std::uint16_t x87ControlWord() noexcept {
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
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
    ExtendedPrecisionScope() noexcept : saved_(x87ControlWord()) {
        const std::uint16_t cw = kControlWord;
        asm volatile("fldcw %0" : : "m"(cw) : "memory");
        asm volatile("stmxcsr %0" : "=m"(savedSse_) : : "memory");
        if (!sseAtDefault()) [[unlikely]] {
            const std::uint32_t csr = kSseControl;
            asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
        }
    }
    ~ExtendedPrecisionScope() {
        asm volatile("fldcw %0" : : "m"(saved_) : "memory");
        if (!sseAtDefault()) [[unlikely]] {
            asm volatile("ldmxcsr %0" : : "m"(savedSse_) : "memory");
        }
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
    std::uint32_t savedSse_ = 0;
};

// Raise the faults; out of line so that the checks below stay small enough to
// inline (a calculation is some sixty operations, and calls that pass long
// doubles through memory cost more than the arithmetic).
[[noreturn]] void raiseDivisionFault(long double dividend);
[[noreturn]] void raiseOverflow();

// Single-precision stores that storeSingle completed on this thread. Nothing
// in the program reads it: tests take the difference across a calculation to
// tell in which step it stopped.
inline constinit thread_local std::uint64_t completedSingleStores = 0;

// dividend / divisor in extended precision. A zero divisor (either sign):
// a NaN dividend gives that NaN, a zero dividend raises EInvalidOp, any other
// dividend raises EZeroDivide. A NaN divisor gives NaN.
inline long double checkedDivide(long double dividend, long double divisor) {
    if (divisor == 0.0L) [[unlikely]] {
        if (std::isnan(dividend))
            return dividend;
        raiseDivisionFault(dividend);
    }
    return dividend / divisor;
}

// Rounds to single precision (nearest even) for storing. Raises EOverflow when
// the magnitude rounds beyond the largest finite single (2^128 - 2^103 or
// more). Underflow to a subnormal or zero is silent; a NaN stays a NaN.
inline float storeSingle(long double value) {
    const float stored = static_cast<float>(value);
    if (std::isinf(stored)) [[unlikely]]
        raiseOverflow();
    ++completedSingleStores;
    return stored;
}

} // namespace vantrel
