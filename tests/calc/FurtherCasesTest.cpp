// Designs that fault or run into a negative square root: which error, in
// which step, how many domain reports, and what the results then hold.

#include "arith/FloatEnvironment.h"
#include "arith/MathErrors.h"
#include "calc/CalculateConverter.h"
#include "calc/ConverterQuantities.h"
#include "tests/support/ExampleDesigns.h"
#include "tests/support/ObservedCalculation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vantrel::test {
namespace {

// A result by its member; its position and name come from the quantities
// table.
using ResultMember = float ConverterResults::*;
using R = ConverterResults;

// Only used to label failures. resultIndex serves as the index into both kResultQuantities and
// outcome.results, so the label and the compared value belong together.
std::string_view nameOf(ResultMember member) {
    return kResultQuantities[resultIndex(member)].name;
}

// The square root's NaN 7FF8002000000000 as a stored single.
constexpr std::uint32_t kStoredNaN = 0x7FC00100;
// One unit in the last place beyond -150: at this size that unit is 2^-16, about 0.000015.
constexpr std::uint32_t kMinus150 = 0xC3160001; // -150.000015
// Example 1's cross section of 6 with its sign bit set, which is what exchanging the two diameters
// makes of it.
constexpr std::uint32_t kMinus6 = 0xC0C00000;

// Works on a copy, so kExample1 stays as it is for the other rows. The callable has to take the
// record by reference, otherwise its change would be lost.
template <typename Change> ConverterInputs example1With(Change change) {
    ConverterInputs inputs = kExample1;
    change(inputs);
    return inputs;
}

// Calculated on the first call and then kept, so all rows compare against the same run and the
// returned reference stays valid until the program ends.
const Outcome& example1Outcome() {
    static const Outcome outcome = observeCalculation(kExample1);
    return outcome;
}

// Gives the steps in the order the reports came in and checks each text on the way. The check has
// to be an EXPECT, since an ASSERT cannot be used in a function that returns a value.
std::vector<int> reportStepsOf(const Outcome& outcome) {
    std::vector<int> steps;
    for (const DomainReport& report : outcome.domainReports) {
        EXPECT_EQ(report.text, "sqrt: DOMAIN error");
        steps.push_back(report.step);
    }
    return steps;
}

// Designs that finish, with NaN results after a domain report.
struct FinishingCase {
    std::string name;
    ConverterInputs inputs;
    // The steps expected to report, in order: 3 is the first square root and 9 the second.
    std::vector<int> domainReportSteps;
    // Results that must hold exactly kStoredNaN; a NaN with other bits fails the row.
    std::vector<ResultMember> notANumber;
    // Results the change does not reach. They are compared with a run of Example 1 rather than
    // with written constants.
    std::vector<ResultMember> asExample1;
    // Results that change to another number, each with its expected bits.
    std::vector<std::pair<ResultMember, std::uint32_t>> values;
};

void PrintTo(const FinishingCase& row, std::ostream* out) {
    *out << row.name;
}

class FurtherCases : public ::testing::TestWithParam<FinishingCase> {};

// Sorts the twelve results into three groups and checks each group in its own way, always on the
// stored bits, because a NaN compared as a float would not even equal itself.
TEST_P(FurtherCases, FinishesWithNaNResults) {
    const FinishingCase& row = GetParam();
    const Outcome outcome = observeCalculation(row.inputs);
    // Adds the whole outcome to each failure below, including those raised inside reportStepsOf.
    SCOPED_TRACE(describe(outcome));
    ASSERT_EQ(outcome.fault, Fault::none);
    EXPECT_EQ(reportStepsOf(outcome), row.domainReportSteps);
    // Makes a row state an expectation for the full set. The first row has 5 NaN results, 6 as in
    // Example 1 and 1 value of its own, which gives 12.
    ASSERT_EQ(row.notANumber.size() + row.asExample1.size() + row.values.size(), 12u)
        << "every result accounted for";
    for (ResultMember r : row.notANumber)
        EXPECT_EQ(outcome.results[resultIndex(r)], kStoredNaN) << nameOf(r);
    for (ResultMember r : row.asExample1)
        EXPECT_EQ(outcome.results[resultIndex(r)], example1Outcome().results[resultIndex(r)])
            << nameOf(r);
    for (const auto& [r, bits] : row.values)
        EXPECT_EQ(outcome.results[resultIndex(r)], bits) << nameOf(r);
}

// What becomes NaN when the root in step 3 does: the base current itself and the results
// calculated from it, through to the second root and the frequency.
const std::vector<ResultMember> kFirstRootNaN{&R::minBaseCurrent, &R::primaryInductance,
                                              &R::computedPrimaryTurns, &R::tv2Winding2Voltage,
                                              &R::computedFrequency};
// What a NaN from the first root leaves alone. The peak collector current is in neither list,
// because the low supply voltage that causes the NaN also changes it, to kMinus150.
const std::vector<ResultMember> kFirstRootKept{&R::loadPower,        &R::meanPathLength,
                                               &R::coreCrossSection, &R::resistorR1,
                                               &R::primaryVoltage,   &R::baseWindingVoltage};
// The second root yields the computed turns, and the computed frequency follows from them; the
// other results do not use it.
const std::vector<ResultMember> kSecondRootNaN{&R::computedPrimaryTurns, &R::computedFrequency};

INSTANTIATE_TEST_SUITE_P(
    Finishing, FurtherCases,
    ::testing::Values(
        FinishingCase{"SupplyBelowTwiceSaturation",
                      example1With([](ConverterInputs& in) { in.supplyVoltage = 0.8f; }),
                      {3},
                      kFirstRootNaN,
                      kFirstRootKept,
                      {{&R::peakCollectorCurrent, kMinus150}}},
        // Step 5's divisor is NaN, not zero.
        FinishingCase{"SupplyBelowTwiceSaturationAndFrequencyZero",
                      example1With([](ConverterInputs& in) {
                          in.supplyVoltage = 0.8f;
                          // Zero times the NaN from step 3 is still NaN, so this entry does not
                          // cause the division by zero that a zero divisor would raise in step 5.
                          in.givenFrequency = 0.0f;
                      }),
                      {3},
                      kFirstRootNaN,
                      kFirstRootKept,
                      {{&R::peakCollectorCurrent, kMinus150}}},
        // The second root gets the first one's NaN and reports nothing.
        FinishingCase{"SupplyBelowTwiceSaturationAndDiametersSwapped",
                      example1With([](ConverterInputs& in) {
                          // Both roots are spoiled here, yet only step 3 is expected to report.
                          // The cross section still shows the exchange, since it does not depend
                          // on the first root.
                          in.supplyVoltage = 0.8f;
                          in.coreOuterDiameter = 6.0f;
                          in.coreInnerDiameter = 10.0f;
                      }),
                      {3},
                      kFirstRootNaN,
                      {&R::loadPower, &R::meanPathLength, &R::resistorR1, &R::primaryVoltage,
                       &R::baseWindingVoltage},
                      {{&R::peakCollectorCurrent, kMinus150}, {&R::coreCrossSection, kMinus6}}},
        FinishingCase{"DiametersSwapped",
                      example1With([](ConverterInputs& in) {
                          // The cross section depends on the difference of the diameters, so it
                          // goes from 6 to -6. The mean path length depends on their sum and stays
                          // at pi times 0.8, or 2.513.
                          in.coreOuterDiameter = 6.0f;
                          in.coreInnerDiameter = 10.0f;
                      }),
                      {9},
                      kSecondRootNaN,
                      {&R::loadPower, &R::peakCollectorCurrent, &R::minBaseCurrent,
                       &R::primaryInductance, &R::meanPathLength, &R::resistorR1,
                       &R::primaryVoltage, &R::baseWindingVoltage, &R::tv2Winding2Voltage},
                      {{&R::coreCrossSection, kMinus6}}},
        FinishingCase{"NegativePermeability",
                      example1With([](ConverterInputs& in) { in.corePermeability = -0.0025f; }),
                      {9},
                      kSecondRootNaN,
                      {&R::loadPower, &R::peakCollectorCurrent, &R::minBaseCurrent,
                       &R::primaryInductance, &R::meanPathLength, &R::coreCrossSection,
                       &R::resistorR1, &R::primaryVoltage, &R::baseWindingVoltage,
                       &R::tv2Winding2Voltage},
                      {}}),
    [](const ::testing::TestParamInfo<FinishingCase>& info) { return info.param.name; });

// Designs that fault: no results come back.
struct FaultingCase {
    // Becomes part of the name of two tests, as both tests of FaultingDesigns run over the same
    // rows.
    std::string name;
    ConverterInputs inputs;
    Fault fault;
    // Together with the kind of fault this pins down where it arose; several rows share a kind and
    // differ only in the step.
    int faultStep;
    // Reports made before the fault. They survive it, as in the row that reports in step 3 and
    // then faults in step 4.
    std::vector<int> domainReportSteps;
};

void PrintTo(const FaultingCase& row, std::ostream* out) {
    *out << row.name;
}

class FaultingDesigns : public ::testing::TestWithParam<FaultingCase> {};

// Uses EXPECT throughout, so a failing row shows kind, step and reports together.
TEST_P(FaultingDesigns, FaultAndItsStep) {
    const FaultingCase& row = GetParam();
    const Outcome outcome = observeCalculation(row.inputs);
    SCOPED_TRACE(describe(outcome));
    EXPECT_EQ(outcome.fault, row.fault);
    EXPECT_EQ(outcome.faultStep, row.faultStep);
    EXPECT_EQ(reportStepsOf(outcome), row.domainReportSteps);
}

// The fault leaves as the one error class of its kind, with its message.
TEST_P(FaultingDesigns, RaisedAsItsOwnErrorClass) {
    // Calls the calculation directly rather than through observeCalculation, because the exception
    // object itself is under test here.
    const FaultingCase& row = GetParam();
    DomainErrorSteps domainErrors;
    // Any fault other than the first two is expected as EOverflow, here and in the message below,
    // so a further kind of fault needs a branch in both.
    const std::type_info& expected = row.fault == Fault::invalidOperation ? typeid(EInvalidOp)
                                     : row.fault == Fault::divisionByZero ? typeid(EZeroDivide)
                                                                          : typeid(EOverflow);
    const std::string message =
        row.fault == Fault::invalidOperation ? "Invalid floating point operation"
        : row.fault == Fault::divisionByZero ? "Floating point division by zero"
                                             : "Floating point overflow";
    try {
        (void)calculateConverter(row.inputs, domainErrors);
        // Reached only when nothing was thrown. It records a failure without throwing, so the
        // handler below does not run.
        ADD_FAILURE() << "results were returned";
    } catch (const EMathError& error) {
        // The handler takes the base class, so it would also accept a wrong or derived error;
        // comparing typeid demands exactly the expected class.
        EXPECT_EQ(typeid(error), expected);
        EXPECT_EQ(error.message(), message);
    }
}

// Two rows fault in step 2 for different reasons: with all entries zero it divides 0 by 0, an
// invalid operation, while with only the efficiency zero it divides a nonzero value by zero.
INSTANTIATE_TEST_SUITE_P(
    Faulting, FaultingDesigns,
    ::testing::Values(
        FaultingCase{"AllEntriesZero", ConverterInputs{}, Fault::invalidOperation, 2, {}},
        FaultingCase{"SupplyBelowTwiceSaturationAndBaseWindingTurnsZero",
                     example1With([](ConverterInputs& in) {
                         in.supplyVoltage = 0.8f;
                         // Step 4 divides by these turns. Its operands do not include the NaN of
                         // step 3, so the zero divisor still faults.
                         in.baseWindingTurns = 0.0f;
                     }),
                     Fault::divisionByZero,
                     4,
                     {3}},
        FaultingCase{"DiametersEqual",
                     example1With([](ConverterInputs& in) { in.coreInnerDiameter = 10.0f; }),
                     Fault::divisionByZero,
                     9,
                     {}},
        // The roots of +0 and -0 are themselves, without a report.
        FaultingCase{"LoadCurrentZero",
                     example1With([](ConverterInputs& in) { in.loadCurrent = 0.0f; }),
                     Fault::divisionByZero,
                     5,
                     {}},
        FaultingCase{"LoadCurrentMinusZero",
                     example1With([](ConverterInputs& in) { in.loadCurrent = -0.0f; }),
                     Fault::divisionByZero,
                     5,
                     {}},
        FaultingCase{
            "LoadCurrentOneEMinus50StoredAsZero",
            example1With([](ConverterInputs& in) { in.loadCurrent = storeSingle(1e-50L); }),
            Fault::divisionByZero,
            5,
            {}},
        FaultingCase{"EfficiencyZero",
                     example1With([](ConverterInputs& in) { in.efficiencyPercent = 0.0f; }),
                     Fault::divisionByZero,
                     2,
                     {}},
        FaultingCase{"LoadPowerOverflows",
                     example1With([](ConverterInputs& in) {
                         // The product is 1e40, above the largest single of about 3.4e38, although
                         // each factor is an ordinary single.
                         in.loadCurrent = 1e20f;
                         in.loadVoltage = 1e20f;
                     }),
                     Fault::overflow,
                     1,
                     {}}),
    [](const ::testing::TestParamInfo<FaultingCase>& info) { return info.param.name; });

// Nothing of a fault or a domain error stays behind for the next calculation.
TEST(FurtherCases, NextCalculationIsUnaffected) {
    const Outcome before = observeCalculation(kExample1);
    observeCalculation(ConverterInputs{});
    observeCalculation(example1With([](ConverterInputs& in) { in.supplyVoltage = 0.8f; }));
    observeCalculation(example1With([](ConverterInputs& in) {
        in.loadCurrent = 1e20f;
        in.loadVoltage = 1e20f;
    }));
    // Compares the whole outcome, not just the results.
    EXPECT_EQ(observeCalculation(kExample1), before);
}

} // namespace
} // namespace vantrel::test
