#pragma once

// std::bit_cast for every standard library the press is built with: the
// libc++ of the WebAssembly toolchain has none, while GCC and Clang both
// offer the builtin it is made of.

#include <type_traits>

namespace vantrel {

// The object representation of `from` read as a `To`.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

} // namespace vantrel
