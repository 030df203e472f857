#include "tests/support/ObservedCalculation.h"

#include "calc/CalculateConverter.h"
#include "calc/Exceptions.h"
#include "tests/support/ReporterScope.h"

namespace vantrel::test {

Outcome observeCalculation(const ConverterInputs& inputs) {
    Outcome outcome;
    const ReporterScope reporter([&outcome](const std::string& text, int step) {
        outcome.domainReports.push_back({step, text});
    });
    const auto stopped = [&outcome](Fault fault, const EMathError& error) {
        outcome.fault = fault;
        outcome.faultStep = error.step();
    };
    try {
        outcome.results = resultBits(calculateConverter(inputs));
    } catch (const EInvalidOp& error) {
        stopped(Fault::invalidOperation, error);
    } catch (const EZeroDivide& error) {
        stopped(Fault::divisionByZero, error);
    } catch (const EOverflow& error) {
        stopped(Fault::overflow, error);
    }
    return outcome;
}

} // namespace vantrel::test
