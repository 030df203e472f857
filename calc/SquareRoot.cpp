/*
 * Passes a root's domain error to a replaceable reporter, then returns a fixed quiet NaN for the
 * calculation to go on with.
 */
#include "calc/SquareRoot.h"

#include "calc/Hook.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace vantrel {
namespace {

void reportToStandardError(const std::string& text, int /*step*/) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Built on the first call, so a reporter can be installed even while other files' statics are
// still being initialised.
Hook<void(const std::string&, int)>& reporter() {
    static Hook<void(const std::string&, int)> hook(reportToStandardError);
    return hook;
}

std::string domainErrorText(const char* function) {
    char text[64];
    std::snprintf(text, sizeof text, "%s: %s error", function, "DOMAIN");
    return text;
}

constexpr std::uint64_t kDomainNaNBits = 0x7FF8002000000000;

} // namespace

DomainErrorReporter setDomainErrorReporter(DomainErrorReporter reporter) {
    return vantrel::reporter().install(std::move(reporter));
}

Extended reportDomainError(int step) {
    reporter()(domainErrorText("sqrt"), step);
    // Every double is exact in extended precision, so the widening keeps the NaN's payload.
    return std::bit_cast<double>(kDomainNaNBits);
}

} // namespace vantrel
