#pragma once

// Installs a domain-error reporter for the lifetime of the object and puts the
// previous one back afterwards.

#include "calc/SquareRoot.h"

#include <utility>

namespace vantrel::test {

class ReporterScope {
public:
    explicit ReporterScope(DomainErrorReporter reporter)
        : previous_(setDomainErrorReporter(std::move(reporter))) {}
    ~ReporterScope() { setDomainErrorReporter(std::move(previous_)); }
    ReporterScope(const ReporterScope&) = delete;
    ReporterScope& operator=(const ReporterScope&) = delete;

private:
    DomainErrorReporter previous_;
};

} // namespace vantrel::test
