#pragma once

// Direct access to the x87 control and status words for the tests.

#include <cstdint>

namespace vantrel::test {

inline void loadControlWord(std::uint16_t controlWord) {
    asm volatile("fldcw %0" : : "m"(controlWord) : "memory");
}

inline std::uint16_t statusFlags() {
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status & 0x3F;
}

// Replaces the six exception flags without delivering anything.
inline void setStatusFlags(std::uint16_t flags) {
    std::uint16_t environment[14];
    asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
    environment[2] = static_cast<std::uint16_t>((environment[2] & ~0x3F) | flags);
    asm volatile("fldenv %0" : : "m"(environment) : "memory");
}

} // namespace vantrel::test
