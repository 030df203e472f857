#pragma once

// The floating-point environment of the design calculation.
//
// All arithmetic is x87 extended precision (64-bit significand, round to
// nearest even). Faults are found by explicit checks rather than traps: every
// division goes through checkedDivide and every single-precision store through
// storeSingle, so the order in which faults are raised is visible here.

#include <cstdint>
#include <limits>

namespace vantrel {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit format (x86-64)");

// Puts the x87 unit into 64-bit precision, round to nearest even, all
// conditions masked, for the lifetime of the object, whatever a library may
// have set; restores the previous control word afterwards.
class ExtendedPrecisionScope {
public:
    ExtendedPrecisionScope() noexcept;
    ~ExtendedPrecisionScope();
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

    // The control word this scope loads.
    static constexpr std::uint16_t kControlWord = 0x037F;

private:
    std::uint16_t saved_;
};

// The x87 control word now in force.
std::uint16_t x87ControlWord() noexcept;

// dividend / divisor in extended precision. A zero divisor (either sign):
// a NaN dividend gives that NaN, a zero dividend raises EInvalidOp, any other
// dividend raises EZeroDivide. A NaN divisor gives NaN.
long double checkedDivide(long double dividend, long double divisor);

// Rounds to single precision (nearest even) for storing. Raises EOverflow when
// the magnitude rounds beyond the largest finite single (2^128 - 2^103 or
// more). Underflow to a subnormal or zero is silent; a NaN stays a NaN.
float storeSingle(long double value);

} // namespace vantrel
