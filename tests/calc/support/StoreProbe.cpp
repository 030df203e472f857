#include "tests/calc/support/StoreProbe.h"

#include <array>
#include <bit>

namespace vantrel::calctest {
namespace {

// More than one calculation makes; a test that stores more overwrites the last.
std::array<std::uint32_t, 64> recorded;
std::size_t recordedCount = 0;

void record(float stored) {
    recorded[recordedCount < recorded.size() ? recordedCount : recorded.size() - 1] =
        std::bit_cast<std::uint32_t>(stored);
    if (recordedCount < recorded.size())
        ++recordedCount;
}

} // namespace

void clearStores() {
    recordedCount = 0;
}

std::span<const std::uint32_t> storesSinceClear() {
    return {recorded.data(), recordedCount};
}

} // namespace vantrel::calctest

// The mangled name of float vantrel::storeSingle(long double).
extern "C" float __real__ZN7vantrel11storeSingleEe(long double value);

extern "C" float __wrap__ZN7vantrel11storeSingleEe(long double value) {
    const float stored = __real__ZN7vantrel11storeSingleEe(value);
    vantrel::calctest::record(stored);
    return stored;
}
