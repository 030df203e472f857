// The cost of one design calculation. Goal: a median of at most 120 ns per call
// for Example 1; run with --benchmark_repetitions=20 and read the median.

#include "calc/CalculateConverter.h"
#include "calc/Exceptions.h"
#include "calc/SquareRoot.h"

#include <benchmark/benchmark.h>

namespace {

using vantrel::ConverterInputs;

constexpr ConverterInputs kExample1{1.0f, 12.0f, 80.0f, 24.0f, 0.5f,    20.0f, 0.8f, 25.0f, 4.0f,
                                    8.0f, 10.0f, 6.0f,  3.0f,  0.0025f, 5.0f,  0.3f, 100.0f};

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

// Both square roots answered by the domain report, here a silent one.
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
