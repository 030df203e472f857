#pragma once

// The square root of the design calculation and its domain error.

#include "arith/Extended.h"

#include <cmath>
#include <string_view>

namespace vantrel {

// The text of the domain error: the run-time's "%s: %s error" with the
// function's name and the kind of error. No full stop.
inline constexpr std::string_view kSqrtDomainErrorText = "sqrt: DOMAIN error";

// The quiet NaN 7FF8002000000000 that a negative argument gives; the slow
// path of sqrt, kept out of line.
Extended domainErrorNaN() noexcept;

// The square root of a double, in extended precision.
//  +0 and -0 come back unchanged; a positive NaN gives a NaN;
//  a negative argument (sign bit set, NaN included) is a domain error:
//  `onDomainError()` is called and the quiet NaN 7FF8002000000000 comes back.
// Nothing is raised, and nothing but `onDomainError` learns of the error.
template <class OnDomainError> Extended sqrt(double x, OnDomainError&& onDomainError) {
    if (x == 0.0)
        return x;
    if (!std::signbit(x))
        return squareRootOf(x);
    onDomainError();
    return domainErrorNaN();
}

} // namespace vantrel
