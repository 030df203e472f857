#pragma once

// Seeds of the randomised tests, printed and recorded in the test report
// either way, so that any failure can be repeated.

#include <cstdint>

namespace vantrel::test {

// A new seed for every run, unless VANTREL_TEST_SEED gives one.
std::uint64_t testSeed();

// `fixed`, the same every run, unless VANTREL_DIFFERENTIAL_SEED gives a
// number to mix into it; another set of cases then needs no rebuild.
std::uint64_t fixedSeed(std::uint64_t fixed);

} // namespace vantrel::test
