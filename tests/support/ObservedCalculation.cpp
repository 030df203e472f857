/*
 * Runs the calculation with a collector for domain errors and turns its results, or the arithmetic
 * exception that ended it, into an Outcome.
 */
#include "tests/support/ObservedCalculation.h"

#include "arith/MathErrors.h"
#include "arith/SquareRoot.h"
#include "calc/CalculateConverter.h"

namespace vantrel::test {

Outcome observeCalculation(const ConverterInputs& inputs) {
    Outcome outcome;
    DomainErrorSteps domainErrors;
    const auto stopped = [&outcome](Fault fault, const EMathError& error) {
        outcome.fault = fault;
        outcome.faultStep = error.step();
    };
    try {
        // A throw skips this assignment, so the results stay all zero after a fault.
        outcome.results = resultBits(calculateConverter(inputs, domainErrors));
    } catch (const EInvalidOp& error) {
        stopped(Fault::invalidOperation, error);
    } catch (const EZeroDivide& error) {
        stopped(Fault::divisionByZero, error);
    } catch (const EOverflow& error) {
        stopped(Fault::overflow, error);
    }
    // Done after a fault too: the collector outlives the try block and keeps what was reported
    // before the throw.
    for (const int step : domainErrors.steps())
        outcome.domainReports.push_back({step, std::string(kSqrtDomainErrorText)});
    return outcome;
}

} // namespace vantrel::test
