// Presses into one outcome allocate nothing once it has been used, whatever
// the design shows, as long as it shows no box; counted by replacing the
// global allocation functions in this test program alone.

#include "press/Press.h"

#include "calc/ConverterQuantities.h"
#include "tests/support/ExampleDesigns.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

namespace {

std::atomic<long> allocations{0};

} // namespace

// The replacements pair malloc with free by design; with the sanitizers
// inlined, GCC takes that for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

#pragma GCC diagnostic pop

namespace vantrel {
namespace {

std::array<std::string, 17> textsOf(const ConverterInputs& design) {
    std::array<std::string, 17> texts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g",
                      static_cast<double>(design.*kInputQuantities[k].member));
        texts[k] = text;
    }
    return texts;
}

TEST(PressAllocation, NoneOnceTheOutcomeHasBeenUsed) {
    ConverterInputs large = test::kExample1;
    large.loadCurrent = 1e6f; // results in the exponent form
    const std::array<std::array<std::string, 17>, 3> designs{
        textsOf(test::kExample1), textsOf(test::kExample2), textsOf(large)};
    PressOutcome outcome;
    for (const auto& texts : designs) {
        std::array<std::string_view, 17> entries;
        for (std::size_t k = 0; k < texts.size(); ++k)
            entries[k] = texts[k];
        press(entries, '.', outcome); // may allocate: the first use
        const long before = allocations.load();
        for (int i = 0; i < 100; ++i)
            press(entries, '.', outcome);
        EXPECT_EQ(allocations.load() - before, 0) << outcome.results[0];
        ASSERT_TRUE(outcome.changesResults);
        EXPECT_TRUE(outcome.boxes.empty());
    }
}

// The counter sees the press's allocations at all: a box text longer than
// the small-string buffer is one.
TEST(PressAllocation, CountsWhatThePressAllocates) {
    const std::array<std::string, 17> texts = textsOf(test::kExample1);
    std::array<std::string_view, 17> entries;
    for (std::size_t k = 0; k < texts.size(); ++k)
        entries[k] = texts[k];
    entries[1] = "a text too long for any small-string buffer";
    const long before = allocations.load();
    const PressOutcome outcome = press(entries, '.');
    EXPECT_GT(allocations.load() - before, 0);
    ASSERT_EQ(outcome.boxes.size(), 1u);
}

} // namespace
} // namespace vantrel
