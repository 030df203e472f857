/*
 * Chooses the seed of a randomised test from the environment or a default, then prints and records
 * it with the setting that repeats the run.
 */
#include "tests/support/Seeds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace vantrel::test {
namespace {

std::uint64_t announced(std::uint64_t seed, const char* variable, std::uint64_t given) {
    std::cout << "seed: " << seed << " (" << variable << "=" << given << " repeats this run)\n";
    testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

} // namespace

std::uint64_t testSeed() {
    std::uint64_t seed = 0;
    if (const char* given = std::getenv("VANTREL_TEST_SEED")) {
        // Read as decimal; text that does not begin with a number throws.
        seed = std::stoull(given);
    } else {
        std::random_device device;
        // Two 32-bit draws fill the upper and lower halves.
        seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    }
    return announced(seed, "VANTREL_TEST_SEED", seed);
}

std::uint64_t fixedSeed(std::uint64_t fixed) {
    std::uint64_t given = 0;
    if (const char* text = std::getenv("VANTREL_DIFFERENTIAL_SEED"))
        given = std::strtoull(text, nullptr, 0);
    // With the variable unset, given is 0 and the XOR leaves fixed unchanged.
    return announced(fixed ^ given, "VANTREL_DIFFERENTIAL_SEED", given);
}

} // namespace vantrel::test
