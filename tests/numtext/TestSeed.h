#pragma once

// Seeds of the randomised tests: VANTREL_TEST_SEED repeats a run, otherwise
// each run draws a new one. The seed is printed and recorded either way.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace vantrel::test {

inline std::uint64_t testSeed() {
    std::uint64_t seed = 0;
    if (const char* given = std::getenv("VANTREL_TEST_SEED")) {
        seed = std::stoull(given);
    } else {
        std::random_device device;
        seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    }
    std::cout << "seed: " << seed << " (VANTREL_TEST_SEED=" << seed << " repeats this run)\n";
    testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

} // namespace vantrel::test
