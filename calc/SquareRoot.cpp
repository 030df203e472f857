#include "calc/SquareRoot.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace vantrel {
namespace {

void reportToStandardError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

DomainErrorReporter& currentReporter() {
    static DomainErrorReporter reporter = reportToStandardError;
    return reporter;
}

std::string domainErrorText(const char* function) {
    char text[64];
    std::snprintf(text, sizeof text, "%s: %s error", function, "DOMAIN");
    return text;
}

constexpr std::uint64_t kDomainNaNBits = 0x7FF8002000000000;

} // namespace

DomainErrorReporter setDomainErrorReporter(DomainErrorReporter reporter) {
    if (!reporter)
        reporter = reportToStandardError;
    return std::exchange(currentReporter(), std::move(reporter));
}

long double reportDomainError() {
    currentReporter()(domainErrorText("sqrt"));
    return std::bit_cast<double>(kDomainNaNBits);
}

} // namespace vantrel
