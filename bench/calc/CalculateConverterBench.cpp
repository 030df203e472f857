// The cost of one design calculation. Goal: a median of at most 120 ns per call
// for Example 1; run with --benchmark_repetitions=20 and read the median.

#include "calc/CalculateConverter.h"
#include "calc/Exceptions.h"
#include "calc/SquareRoot.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using vantrel::ConverterInputs;

// Example 1: 12 V at 1 A from 24 V on a 10 x 6 x 3 mm ring core.
constexpr ConverterInputs kExample1{
    .loadCurrent = 1.0f,
    .loadVoltage = 12.0f,
    .efficiencyPercent = 80.0f,
    .supplyVoltage = 24.0f,
    .saturationVoltage = 0.5f,
    .currentGain = 20.0f,
    .baseEmitterVoltage = 0.8f,
    .givenFrequency = 25.0f,
    .baseWindingTurns = 4.0f,
    .primaryTurns = 8.0f,
    .coreOuterDiameter = 10.0f,
    .coreInnerDiameter = 6.0f,
    .coreHeight = 3.0f,
    .corePermeability = 0.0025f,
    .baseEmitterResistance = 5.0f,
    .coreMaxInduction = 0.3f,
    .coreFillFactor = 100.0f,
};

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
