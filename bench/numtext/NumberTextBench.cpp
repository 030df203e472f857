// The two rules on the texts and values of an ordinary calculation.

#include "numtext/EntryRule.h"
#include "numtext/ResultRule.h"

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

void ResultRuleTypicalValue(benchmark::State& state) {
    const long double value = 123.456789f;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::formatResultText(value, 2, '.'));
}
BENCHMARK(ResultRuleTypicalValue);

void ResultRuleExponentForm(benchmark::State& state) {
    const long double value = 12345678.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::formatResultText(value, 0, '.'));
}
BENCHMARK(ResultRuleExponentForm);

// A value that is no widened single: the general exact path.
void ResultRuleExtendedValue(benchmark::State& state) {
    const long double value = 1.0L / 3.0L;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::formatResultText(value, 2, '.'));
}
BENCHMARK(ResultRuleExtendedValue);

} // namespace

BENCHMARK_MAIN();
