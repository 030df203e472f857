#include "calc/FloatEnvironment.h"

#include "calc/Exceptions.h"

#include <cmath>

namespace vantrel {

std::uint16_t x87ControlWord() noexcept {
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}

ExtendedPrecisionScope::ExtendedPrecisionScope() noexcept : saved_(x87ControlWord()) {
    const std::uint16_t cw = kControlWord;
    asm volatile("fldcw %0" : : "m"(cw) : "memory");
}

ExtendedPrecisionScope::~ExtendedPrecisionScope() {
    asm volatile("fldcw %0" : : "m"(saved_) : "memory");
}

long double checkedDivide(long double dividend, long double divisor) {
    if (divisor == 0.0L) {
        if (std::isnan(dividend))
            return dividend;
        if (dividend == 0.0L)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return dividend / divisor;
}

float storeSingle(long double value) {
    const float stored = static_cast<float>(value);
    if (std::isinf(stored))
        throw EOverflow();
    return stored;
}

} // namespace vantrel
