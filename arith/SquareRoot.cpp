/*
 * Makes the NaN of a domain error from its exact bits, returned as an Extended.
 */
#include "arith/SquareRoot.h"

#include "arith/BitCast.h"

#include <cstdint>

namespace vantrel {

Extended domainErrorNaN() noexcept {
    return bitCast<double>(std::uint64_t{0x7FF8002000000000});
}

} // namespace vantrel
