#pragma once

// 128-bit unsigned integers and the powers of five the exact conversions of
// the number texts work with.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace vantrel {

__extension__ typedef unsigned __int128 Uint128;

// The number of bits up to and including the highest set one; 0 for 0.
constexpr int bitLength(Uint128 value) noexcept {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

namespace detail {
template <class Integer, std::size_t Count> constexpr std::array<Integer, Count> powersOfFive() {
    std::array<Integer, Count> powers{};
    Integer power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 5;
    }
    return powers;
}
} // namespace detail

// 5^k for every k whose power fits in 128 bits.
inline constexpr int kLargestFivePower = 55;
inline constexpr std::array<Uint128, kLargestFivePower + 1> kPowersOfFive =
    detail::powersOfFive<Uint128, kLargestFivePower + 1>();

// 5^k for every k whose power fits in 64 bits, for 64-bit multiplications.
inline constexpr int kLargestFivePower64 = 27;
inline constexpr std::array<std::uint64_t, kLargestFivePower64 + 1> kPowersOfFive64 =
    detail::powersOfFive<std::uint64_t, kLargestFivePower64 + 1>();

} // namespace vantrel
