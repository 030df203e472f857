// Every single (or, in the everyday run, every 4099th bit pattern) through
// the result rule, against a model on strings that takes its 18 digits from
// the general exact conversion, not from the table the rule uses for most
// singles. VANTREL_EVERY_SINGLE=1 takes all 2^32 patterns
// (`ctest -C Exhaustive -L exhaustive`).

#include "numtext/ResultRule.h"

#include "numtext/SignificantDigits.h"
#include "tests/support/reference/ResultRuleReference.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

// NaN, infinities and both zeros go to the reference as values. Other singles are cut to 18 digits
// first, and their sign travels separately: -2.675f gives 267499995231628418, exponent 1 and a set
// sign bit.
std::string modelText(float value, int decimals, char separator) {
    const Extended widened = value;
    if (isNaN(widened) || isInf(widened) || widened == 0)
        return reference::resultRule(widened, decimals, separator);
    const SignificantDigits digits = significantDigits(widened);
    return reference::resultRuleOfDigits(
        signBit(widened), {std::to_string(digits.digits), digits.exponent}, decimals, separator);
}

// Shared by all workers. Only add() takes the lock, so count() and examples() may be read only
// once the workers have been joined.
class Mismatches {
public:
    void add(std::uint32_t bits, int decimals, std::string_view got, const std::string& expected) {
        const std::lock_guard lock(mutex_);
        // The count runs on past 20 while the examples stop, so a rule wrong for every pattern
        // doesn't pile up billions of strings.
        if (++count_ <= 20)
            examples_.push_back("bits 0x" + hex(bits) + ", " + std::to_string(decimals) +
                                " decimals: " + std::string(got) + ", model " + expected);
    }
    long count() const { return count_; }
    const std::vector<std::string>& examples() const { return examples_; }

private:
    static std::string hex(std::uint32_t bits) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string text(8, '0');
        // Filled from the last digit leftwards, four bits at a time, so leading zeros stay: 1
        // gives 00000001.
        for (int i = 7; i >= 0; --i, bits >>= 4)
            text[static_cast<std::size_t>(i)] = kHex[bits & 15];
        return text;
    }

    std::mutex mutex_;
    long count_ = 0;
    std::vector<std::string> examples_;
};

// Both ways into the rule: a single, and its widening to extended.
void checkPatterns(std::uint64_t first, std::uint64_t end, std::uint64_t stride,
                   Mismatches& mismatches, std::atomic<std::uint64_t>& checked) {
    std::uint64_t count = 0;
    // Counted in 64 bits because end can be 2^32, which a 32-bit counter would wrap around before
    // reaching.
    for (std::uint64_t pattern = first; pattern < end; pattern += stride) {
        const auto bits = static_cast<std::uint32_t>(pattern);
        const float value = std::bit_cast<float>(bits);
        for (const auto& [decimals, separator] : {std::pair{2, ','}, std::pair{0, '.'}}) {
            const std::string expected = modelText(value, decimals, separator);
            char text[kResultTextCapacity];
            // A view into text, not a copy: it must be compared before the widened value is
            // written over the same buffer.
            const std::string_view single(
                text,
                static_cast<std::size_t>(writeResultText(value, decimals, separator, text) - text));
            if (single != expected)
                mismatches.add(bits, decimals, single, expected);
            const std::string_view widened(
                text, static_cast<std::size_t>(
                          writeResultText(static_cast<Extended>(value), decimals, separator, text) -
                          text));
            if (widened != expected)
                mismatches.add(bits, decimals, widened, expected);
        }
        ++count;
    }
    checked += count;
}

unsigned threadCount() {
    // Counts the processors this process may run on. A failed call or an empty mask gives 1, which
    // keeps the division by the thread count defined.
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0)
        return static_cast<unsigned>(CPU_COUNT(&cpus));
    return 1;
}

TEST(EverySingle, GivesTheModelsText) {
    const char* every = std::getenv("VANTREL_EVERY_SINGLE");
    // Only the exact value "1" selects every pattern; unset or anything else keeps the stride.
    const std::uint64_t stride = every != nullptr && std::string_view(every) == "1" ? 1 : 4099;
    constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
    const unsigned threads = threadCount();
    // Slices of whole strides, so every thread walks the same lattice.
    const std::uint64_t slice = (kPatterns / threads / stride + 1) * stride;
    Mismatches mismatches;
    std::atomic<std::uint64_t> checked = 0;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        const std::uint64_t first = t * slice;
        const std::uint64_t end = std::min(kPatterns, first + slice);
        if (first < end)
            workers.emplace_back(checkPatterns, first, end, stride, std::ref(mismatches),
                                 std::ref(checked));
    }
    for (std::thread& worker : workers)
        worker.join();
    std::cout << checked << " singles on " << threads << " threads, " << mismatches.count()
              << " mismatches\n";
    for (const std::string& example : mismatches.examples())
        ADD_FAILURE() << example;
    EXPECT_EQ(mismatches.count(), 0);
    // The multiples of the stride below 2^32, rounded up because 0 is one of them: 1047809 for
    // 4099. A slice left out would show here even with no mismatch.
    EXPECT_EQ(checked, (kPatterns + stride - 1) / stride);
}

} // namespace
} // namespace vantrel
