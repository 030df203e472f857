// The cost of one design calculation. Goal: a median of at most 120 ns per call
// for Example 1; run with --benchmark_repetitions=20 and read the median.

#include "arith/FloatEnvironment.h"
#include "arith/MathErrors.h"
#include "calc/CalculateConverter.h"
#include "calc/ConverterQuantities.h"
#include "numtext/EntryRule.h"
#include "numtext/ResultRule.h"
#include "tests/support/ExampleDesigns.h"
#include "tests/support/reference/ReferenceCalculation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using vantrel::ConverterInputs;

using vantrel::test::kExample1;

void runDesign(benchmark::State& state, ConverterInputs inputs) {
    vantrel::DomainErrorSteps domainErrors;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(vantrel::calculateConverter(inputs, domainErrors));
    }
}

void Example1(benchmark::State& state) {
    runDesign(state, kExample1);
}
BENCHMARK(Example1);

// The first root meets a domain error, and NaN runs through the rest.
void FirstRootNegative(benchmark::State& state) {
    ConverterInputs inputs = kExample1;
    inputs.supplyVoltage = 0.8f;
    runDesign(state, inputs);
}
BENCHMARK(FirstRootNegative);

// A whole press without the window: the seventeen entry texts through the
// entry rule and the single store, the calculation, and the twelve results
// through the result rule, field by field as the quantities table lists them.
void Example1FromTexts(benchmark::State& state) {
    std::array<std::string, vantrel::kInputQuantities.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g",
                      static_cast<double>(kExample1.*vantrel::kInputQuantities[i].member));
        texts[i] = text;
    }
    vantrel::DomainErrorSteps domainErrors;
    for (auto _ : state) {
        ConverterInputs inputs{};
        for (std::size_t i = 0; i < texts.size(); ++i)
            inputs.*vantrel::kInputQuantities[i].member =
                vantrel::storeSingle(vantrel::parseEntryText(texts[i], '.'));
        const vantrel::ConverterResults results = vantrel::calculateConverter(inputs, domainErrors);
        for (const vantrel::ResultQuantity& quantity : vantrel::kResultQuantities)
            benchmark::DoNotOptimize(
                vantrel::formatResultText(results.*quantity.member, quantity.decimals, '.'));
    }
}
BENCHMARK(Example1FromTexts);

// The same design on the MPFR model of the tests: every operation at 64 bits
// with the x87 exponent range and subnormals, the way a portable path on
// MPFR would compute it (the model also records every store).
void Example1OnMpfr(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kExample1);
        benchmark::DoNotOptimize(vantrel::reference::referenceCalculation(kExample1));
    }
}
BENCHMARK(Example1OnMpfr);

// A fault: dominated by throwing the exception, for comparison only.
void FaultInStep2(benchmark::State& state) {
    const ConverterInputs zeros{};
    vantrel::DomainErrorSteps domainErrors;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(vantrel::calculateConverter(zeros, domainErrors));
        } catch (const vantrel::EInvalidOp&) {
        }
    }
}
BENCHMARK(FaultInStep2);

} // namespace
