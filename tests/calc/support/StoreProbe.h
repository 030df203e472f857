#pragma once

// A link-time probe on vantrel::storeSingle. The test programs that use it are
// linked with --wrap for that function, so every single-precision store the
// calculation makes passes through the probe, which records the stored value
// once the store has succeeded. Production code is untouched; a failing store
// or division leaves the count at the stores completed before it, which names
// the step the calculation stopped in.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vantrel::calctest {

void clearStores();
std::span<const std::uint32_t> storesSinceClear();

} // namespace vantrel::calctest
