// The cost of one design calculation. Goal: a median of at most 120 ns per call
// for Example 1; run with --benchmark_repetitions=20 and read the median.

#include "calc/CalculateConverter.h"
#include "calc/Exceptions.h"
#include "calc/SquareRoot.h"
#include "tests/calc/support/ExampleDesigns.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using vantrel::ConverterInputs;

using vantrel::calctest::kExample1;

void runDesign(benchmark::State& state, ConverterInputs inputs) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(vantrel::calculateConverter(inputs));
    }
}

void Example1(benchmark::State& state) {
    runDesign(state, kExample1);
}
BENCHMARK(Example1);

// The first root reports a domain error (to a silent reporter here), and NaN
// runs through the rest.
void FirstRootNegative(benchmark::State& state) {
    vantrel::setDomainErrorReporter([](const std::string&) {});
    ConverterInputs inputs = kExample1;
    inputs.supplyVoltage = 0.8f;
    runDesign(state, inputs);
    vantrel::setDomainErrorReporter(nullptr);
}
BENCHMARK(FirstRootNegative);

// A fault: dominated by throwing the exception, for comparison only.
void FaultInStep2(benchmark::State& state) {
    const ConverterInputs zeros{};
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(vantrel::calculateConverter(zeros));
        } catch (const vantrel::EInvalidOp&) {
        }
    }
}
BENCHMARK(FaultInStep2);

} // namespace
