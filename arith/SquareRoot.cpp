#include "arith/SquareRoot.h"

#include <bit>
#include <cstdint>

namespace vantrel {

Extended domainErrorNaN() noexcept {
    return std::bit_cast<double>(std::uint64_t{0x7FF8002000000000});
}

} // namespace vantrel
