// The cost of one whole press without the window: seventeen entry texts
// through the entry rule, the calculation, twelve result texts. Run with
// --benchmark_repetitions=20 and read the medians; the threaded runs show
// that presses on several threads do not wait for one another.

#include "calc/ConverterQuantities.h"
#include "press/Press.h"
#include "tests/support/ExampleDesigns.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using vantrel::ConverterInputs;

// The texts a user would type: nine significant digits, which give back the
// same single.
std::array<std::string, 17> textsOf(const ConverterInputs& design) {
    std::array<std::string, 17> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g",
                      static_cast<double>(design.*vantrel::kInputQuantities[i].member));
        texts[i] = text;
    }
    return texts;
}

void runPress(benchmark::State& state, const std::array<std::string, 17>& texts) {
    std::array<std::string_view, 17> entries;
    for (std::size_t i = 0; i < texts.size(); ++i)
        entries[i] = texts[i];
    vantrel::PressOutcome outcome;
    for (auto _ : state) {
        benchmark::DoNotOptimize(entries);
        vantrel::press(entries, '.', outcome);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetItemsProcessed(state.iterations());
}

void Example1(benchmark::State& state) {
    runPress(state, textsOf(vantrel::test::kExample1));
}
BENCHMARK(Example1);
BENCHMARK(Example1)->Threads(4)->UseRealTime();

void Example2(benchmark::State& state) {
    runPress(state, textsOf(vantrel::test::kExample2));
}
BENCHMARK(Example2);

// A domain-error box, then NAN results.
void FirstRootNegative(benchmark::State& state) {
    ConverterInputs design = vantrel::test::kExample1;
    design.supplyVoltage = 0.8f;
    runPress(state, textsOf(design));
}
BENCHMARK(FirstRootNegative);

// An error box from a fault in the calculation: dominated by the exception.
void FaultInStep2(benchmark::State& state) {
    runPress(state, textsOf(ConverterInputs{}));
}
BENCHMARK(FaultInStep2);
BENCHMARK(FaultInStep2)->Threads(4)->UseRealTime();

// An error box for a rejected text in the last field.
void RejectedText(benchmark::State& state) {
    std::array<std::string, 17> texts = textsOf(vantrel::test::kExample1);
    texts[16] = "1..5";
    runPress(state, texts);
}
BENCHMARK(RejectedText);

} // namespace
