// The two rules on the texts and values of an ordinary calculation.

#include "numtext/EntryRule.h"
#include "numtext/ResultRule.h"
#include "tests/support/reference/EntryRuleReference.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void EntryRuleTypicalField(benchmark::State& state) {
    const std::string text = "0.0025";
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::parseEntryText(text, '.'));
}
BENCHMARK(EntryRuleTypicalField);

void EntryRuleWithExponent(benchmark::State& state) {
    const std::string text = " 4.7E-6 ";
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::parseEntryText(text, '.'));
}
BENCHMARK(EntryRuleWithExponent);

// More digits than 64 bits hold and a scale past the exact powers: every
// step in extended arithmetic.
void EntryRuleStepwise(benchmark::State& state) {
    const std::string text = "1.2345678901234567890123E-30";
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::parseEntryText(text, '.'));
}
BENCHMARK(EntryRuleStepwise);

// The same text on the MPFR model of the tests, for comparison.
void EntryRuleOnMpfr(benchmark::State& state) {
    const std::string text = "0.0025";
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::reference::entryRule(text, '.'));
}
BENCHMARK(EntryRuleOnMpfr);

void ResultRuleTypicalValue(benchmark::State& state) {
    const vantrel::Extended value = 123.456789f;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::formatResultText(value, 2, '.'));
}
BENCHMARK(ResultRuleTypicalValue);

void ResultRuleExponentForm(benchmark::State& state) {
    const vantrel::Extended value = 12345678.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::formatResultText(value, 0, '.'));
}
BENCHMARK(ResultRuleExponentForm);

// A value that is no widened single: the general exact path.
void ResultRuleExtendedValue(benchmark::State& state) {
    const vantrel::Extended value = vantrel::Extended(1) / 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::formatResultText(value, 2, '.'));
}
BENCHMARK(ResultRuleExtendedValue);

} // namespace

BENCHMARK_MAIN();
