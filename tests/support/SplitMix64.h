#pragma once

// SplitMix64: small, fast and the same sequence on every platform, unlike
// the standard distributions, so that a seed names the same cases anywhere.

#include <cstdint>

namespace vantrel::test {

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

} // namespace vantrel::test
