#pragma once

// The entry rule modelled step by step on MPFR.

#include "arith/Extended.h"

#include <optional>
#include <string_view>

namespace vantrel::reference {

// The extended number the entry rule gives for `text`, or std::nullopt where
// it rejects the text. Scans on its own and computes every step in MPFR at 64
// bits with the extended exponent range and subnormals.
std::optional<Extended> entryRule(std::string_view text, char decimalSeparator);

} // namespace vantrel::reference
