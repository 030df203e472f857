#pragma once

// The square root of the design calculation, with its domain-error report.

#include "calc/Exceptions.h"
#include "calc/Extended.h"

#include <cmath>
#include <functional>
#include <string>

namespace vantrel {

// Called with "sqrt: DOMAIN error" and the step of the calculation whose root
// met a negative argument (kNoStep outside the calculation). The calculation
// goes on once it returns.
using DomainErrorReporter = std::function<void(const std::string& text, int step)>;

// Installs the reporter and returns the previous one. An empty reporter
// restores the default, which writes the text to standard error.
DomainErrorReporter setDomainErrorReporter(DomainErrorReporter reporter);

// Reports "sqrt: DOMAIN error" for `step` and returns the quiet NaN
// 7FF8002000000000; the slow path of sqrt, kept out of line.
Extended reportDomainError(int step);

// The square root of a double, in extended precision.
//  +0 and -0 come back unchanged; a positive NaN gives a NaN and no report;
//  a negative argument (sign bit set, NaN included) is reported through the
//  DomainErrorReporter with `step` and gives the quiet NaN 7FF8002000000000.
inline Extended sqrt(double x, int step = kNoStep) {
    if (x == 0.0)
        return x;
    if (!std::signbit(x))
        return __builtin_sqrtl(static_cast<long double>(x));
    return reportDomainError(step);
}

} // namespace vantrel
