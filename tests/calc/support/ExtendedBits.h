#pragma once

// The bit pattern of an x87 extended value, for tests where bits matter.

#include <cstdint>
#include <cstring>
#include <ostream>

namespace vantrel::calctest {

struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand; // explicit integer bit included
    bool operator==(const ExtendedBits&) const = default;
};

inline ExtendedBits extendedBits(long double value) {
    ExtendedBits bits{};
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof bits.signExponent);
    return bits;
}

inline void PrintTo(const ExtendedBits& bits, std::ostream* out) {
    *out << std::hex << std::uppercase << bits.signExponent << ':' << bits.significand << std::dec;
}

} // namespace vantrel::calctest
