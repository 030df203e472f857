// The program's calculation against the MPFR reference, design by design:
// the bit patterns of the twelve results, the fault class and its step, and
// every domain report with its step and text.

#include "tests/calc/differential/DesignGenerator.h"
#include "tests/support/ObservedCalculation.h"
#include "tests/support/Seeds.h"
#include "tests/support/reference/ReferenceCalculation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::test {
namespace {

// One parameter of the suite, giving a family, where its random designs start and how many to try.
// Every design is then generated from the family, the seed and its index, so a failure can be
// repeated from those three.
struct DifferentialRun {
    DesignFamily family;
    std::uint64_t seed;
    int cases;
    // Outcomes the family exists to produce; a family that stops producing
    // them no longer tests what it claims to.
    std::vector<std::string> mustReach;
};

// The fault decides the key, and the first domain report counts only when there was no fault. A
// design that reports a domain error in step 3 and then divides by zero in step 4 is therefore
// counted as "zerodivide@4", not "domain@3".
std::string outcomeKey(const Outcome& outcome) {
    switch (outcome.fault) {
    case Fault::none:
        return outcome.domainReports.empty()
                   ? "finished"
                   : "domain@" + std::to_string(outcome.domainReports.front().step);
    case Fault::invalidOperation:
        return "invalid@" + std::to_string(outcome.faultStep);
    case Fault::divisionByZero:
        return "zerodivide@" + std::to_string(outcome.faultStep);
    case Fault::overflow:
        return "overflow@" + std::to_string(outcome.faultStep);
    }
    return "?";
}

// Stores on either side of the ends of the single range.
std::vector<const char*> storedBoundaries(const Outcome& outcome) {
    // One entry per matching store, so a single design can count the same boundary more than once.
    std::vector<const char*> found;
    for (std::uint32_t bits : outcome.stores) {
        // Clearing the sign bit lets one comparison serve both signs. 0x7F7FFFFF is the largest
        // finite single and 0x00800000 the smallest normal one, so 0x80000001 becomes 1 and counts
        // as subnormal, while either zero is left out.
        const std::uint32_t magnitude = bits & 0x7FFFFFFF;
        if (magnitude == 0x7F7FFFFF)
            found.push_back("largest");
        else if (magnitude != 0 && magnitude < 0x00800000)
            found.push_back("subnormal");
    }
    return found;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DifferentialRun.
void PrintTo(const DifferentialRun& run, std::ostream* out) {
    *out << familyName(run.family) << " seed " << run.seed << ", " << run.cases << " designs";
}

class Differential : public ::testing::TestWithParam<DifferentialRun> {};

TEST_P(Differential, MatchesReference) {
    const DifferentialRun& run = GetParam();
    const std::uint64_t seed = fixedSeed(run.seed);
    std::printf("family %s, seed 0x%016llX, %d designs\n", familyName(run.family).data(),
                static_cast<unsigned long long>(seed), run.cases);

    std::map<std::string, int> reached;
    int mismatches = 0;
    for (int index = 0; index < run.cases; ++index) {
        const ConverterInputs inputs =
            generateDesign(run.family, seed, static_cast<std::uint64_t>(index));
        Outcome expected;
        Outcome actual;
        try {
            expected = reference::referenceCalculation(inputs);
            actual = observeCalculation(inputs);
        } catch (const std::exception& error) {
            // An exception from either side fails this design alone and the loop goes on. The
            // design then enters neither the reached counts nor the mismatches.
            ADD_FAILURE() << "design " << index << ": " << error.what() << "\n" << describe(inputs);
            continue;
        }
        // Coverage is counted from the reference, so a wrong program cannot make a family look as
        // if it reached its outcomes.
        ++reached[outcomeKey(expected)];
        for (const char* boundary : storedBoundaries(expected))
            ++reached[boundary];
        // The count rises only when the outcomes differ, and it keeps rising after the fifth
        // report, so the log stays short while the total below is complete.
        if (actual != expected && ++mismatches <= 5)
            ADD_FAILURE() << "design " << index << " of seed " << seed << ":\n"
                          << describe(inputs) << "program:\n"
                          << describe(actual) << "\nreference:\n"
                          << describe(expected);
    }
    for (const auto& [key, count] : reached)
        std::printf("  %-14s %d\n", key.c_str(), count);
    EXPECT_EQ(mismatches, 0);
    // Looking up a key that was not reached inserts it with zero, which is why this comes after
    // the loop that prints the counts.
    for (const std::string& key : run.mustReach)
        EXPECT_GT(reached[key], 0) << "no design reached " << key;
}

const std::vector<std::string> kEveryDivisionFault{"invalid@2",    "invalid@3",    "invalid@4",
                                                   "invalid@5",    "invalid@9",    "invalid@14",
                                                   "zerodivide@2", "zerodivide@3", "zerodivide@4",
                                                   "zerodivide@5", "zerodivide@9", "zerodivide@14"};

// Steps 6, 7 and 12 are not listed, so no run demands an overflow there.
const std::vector<std::string> kEveryStoreOverflow{
    "overflow@1", "overflow@2",  "overflow@3",  "overflow@4",  "overflow@5", "overflow@8",
    "overflow@9", "overflow@10", "overflow@11", "overflow@13", "overflow@14"};

std::vector<std::string> withBoundaries(std::vector<std::string> keys) {
    keys.insert(keys.end(), {"largest", "subnormal"});
    return keys;
}

// Has to stay below kEveryStoreOverflow, because objects of one source file are initialised in the
// order of their definitions.
const std::vector<std::string> kNearThresholds = withBoundaries(kEveryStoreOverflow);

// OutcomeDigest.cpp repeats these families, seeds and counts, so a change here needs the same
// change there to keep both on the same designs.
INSTANTIATE_TEST_SUITE_P(
    Designs, Differential,
    ::testing::Values(
        DifferentialRun{DesignFamily::realistic, 0x5EED0001, 25000, {"finished"}},
        DifferentialRun{DesignFamily::specialValues, 0x5EED0002, 25000, kEveryDivisionFault},
        DifferentialRun{DesignFamily::wideRange, 0x5EED0003, 20000, {"finished", "overflow@1"}},
        DifferentialRun{DesignFamily::nearThresholds, 0x5EED0004, 20000, kNearThresholds},
        DifferentialRun{DesignFamily::notANumber,
                        0x5EED0005,
                        15000,
                        {"domain@3", "domain@9", "zerodivide@4", "zerodivide@14"}}),
    [](const ::testing::TestParamInfo<DifferentialRun>& info) {
        return std::string(familyName(info.param.family));
    });

} // namespace
} // namespace vantrel::test
