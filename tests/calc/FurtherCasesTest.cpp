// Designs that fault or run into a negative square root: which error, in
// which step, how many domain reports, and what the results then hold.

#include "calc/CalculateConverter.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "tests/calc/support/ExampleDesigns.h"
#include "tests/calc/support/ObservedCalculation.h"
#include "tests/calc/support/ReporterScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vantrel::calctest {
namespace {

// Result positions, L1..L12.
enum Result : int {
    loadPower,
    peakCollectorCurrent,
    minBaseCurrent,
    primaryInductance,
    meanPathLength,
    coreCrossSection,
    computedPrimaryTurns,
    resistorR1,
    primaryVoltage,
    baseWindingVoltage,
    tv2Winding2Voltage,
    computedFrequency,
};

struct FurtherCase {
    std::string name;
    ConverterInputs inputs;
    Fault fault;
    int faultStep;
    std::vector<int> domainReportSteps;
    // For designs that finish: results that are NaN, results equal to
    // Example 1's, and results with a value of their own.
    std::vector<Result> notANumber;
    std::vector<Result> asExample1;
    std::vector<std::pair<Result, std::uint32_t>> values;
    // Singles stored before a fault, by the step that stored them.
    std::vector<std::pair<int, std::uint32_t>> storedBeforeFault;
};

void PrintTo(const FurtherCase& row, std::ostream* out) {
    *out << row.name;
}

template <typename Change> ConverterInputs example1With(Change change) {
    ConverterInputs inputs = kExample1;
    change(inputs);
    return inputs;
}

const std::uint32_t kMinus150 = 0xC3160001; // -150.000015

const ConverterInputs kSupplyBelowTwiceSaturation =
    example1With([](ConverterInputs& in) { in.supplyVoltage = 0.8f; });

const std::vector<Result> kFirstRootNaN{minBaseCurrent, primaryInductance, computedPrimaryTurns,
                                        tv2Winding2Voltage, computedFrequency};
const std::vector<Result> kFirstRootKept{loadPower,  meanPathLength, coreCrossSection,
                                         resistorR1, primaryVoltage, baseWindingVoltage};
const std::vector<Result> kSecondRootKept{
    loadPower,  peakCollectorCurrent, minBaseCurrent,     primaryInductance, meanPathLength,
    resistorR1, primaryVoltage,       baseWindingVoltage, tv2Winding2Voltage};

const Outcome& example1Outcome() {
    static const Outcome outcome = observeCalculation(kExample1);
    return outcome;
}

std::string messageOf(Fault fault) {
    switch (fault) {
    case Fault::invalidOperation:
        return "Invalid floating point operation";
    case Fault::divisionByZero:
        return "Floating point division by zero";
    case Fault::overflow:
        return "Floating point overflow";
    case Fault::none:
        break;
    }
    return "";
}

class FurtherCases : public ::testing::TestWithParam<FurtherCase> {};

TEST_P(FurtherCases, FaultStepReportsAndResults) {
    const FurtherCase& row = GetParam();
    const Outcome outcome = observeCalculation(row.inputs);
    SCOPED_TRACE(describe(outcome));

    EXPECT_EQ(outcome.fault, row.fault);
    EXPECT_EQ(outcome.faultStep, row.faultStep);
    std::vector<int> reportSteps;
    for (const DomainReport& report : outcome.domainReports) {
        reportSteps.push_back(report.step);
        EXPECT_EQ(report.text, "sqrt: DOMAIN error");
    }
    EXPECT_EQ(reportSteps, row.domainReportSteps);

    for (const auto& [step, bits] : row.storedBeforeFault) {
        const auto index = static_cast<std::size_t>(
            std::find(kStoringSteps.begin(), kStoringSteps.end(), step) - kStoringSteps.begin());
        ASSERT_LT(index, outcome.stores.size()) << "step " << step << " stored nothing";
        EXPECT_EQ(outcome.stores[index], bits) << "step " << step;
    }
    if (row.fault != Fault::none)
        return;
    for (Result r : row.notANumber)
        EXPECT_TRUE(std::isnan(std::bit_cast<float>(outcome.results[r]))) << "result " << r;
    for (Result r : row.asExample1)
        EXPECT_EQ(outcome.results[r], example1Outcome().results[r]) << "result " << r;
    for (const auto& [r, bits] : row.values)
        EXPECT_EQ(outcome.results[r], bits) << "result " << r;
    EXPECT_EQ(row.notANumber.size() + row.asExample1.size() + row.values.size(), 12u)
        << "every result accounted for";
}

// A fault leaves the calculation as the one exception of its kind, with its
// message, and no results come back.
class FaultingDesigns : public FurtherCases {};

TEST_P(FaultingDesigns, RaisedAsItsOwnErrorClass) {
    const FurtherCase& row = GetParam();
    int reports = 0;
    const ReporterScope reporter([&reports](const std::string&) { ++reports; });
    const std::type_info& expected = row.fault == Fault::invalidOperation ? typeid(EInvalidOp)
                                     : row.fault == Fault::divisionByZero ? typeid(EZeroDivide)
                                                                          : typeid(EOverflow);
    try {
        (void)calculateConverter(row.inputs);
        ADD_FAILURE() << "results were returned";
    } catch (const EMathError& error) {
        EXPECT_EQ(typeid(error), expected);
        EXPECT_EQ(error.message(), messageOf(row.fault));
    }
    EXPECT_EQ(reports, static_cast<int>(row.domainReportSteps.size()));
}

const std::vector<FurtherCase> kFinishing{
    FurtherCase{"SupplyBelowTwiceSaturation",
                kSupplyBelowTwiceSaturation,
                Fault::none,
                0,
                {3},
                kFirstRootNaN,
                kFirstRootKept,
                {{peakCollectorCurrent, kMinus150}},
                {}},
    FurtherCase{"SupplyBelowTwiceSaturationAndFrequencyZero",
                example1With([](ConverterInputs& in) {
                    in.supplyVoltage = 0.8f;
                    in.givenFrequency = 0.0f;
                }),
                Fault::none,
                0,
                {3},
                kFirstRootNaN,
                kFirstRootKept,
                {{peakCollectorCurrent, kMinus150}},
                {}},
    FurtherCase{"SupplyBelowTwiceSaturationAndDiametersSwapped",
                example1With([](ConverterInputs& in) {
                    in.supplyVoltage = 0.8f;
                    in.coreOuterDiameter = 6.0f;
                    in.coreInnerDiameter = 10.0f;
                }),
                Fault::none,
                0,
                {3},
                kFirstRootNaN,
                {loadPower, meanPathLength, resistorR1, primaryVoltage, baseWindingVoltage},
                {{peakCollectorCurrent, kMinus150}, {coreCrossSection, 0xC0C00000}},
                {}},
    FurtherCase{"DiametersSwapped",
                example1With([](ConverterInputs& in) {
                    in.coreOuterDiameter = 6.0f;
                    in.coreInnerDiameter = 10.0f;
                }),
                Fault::none,
                0,
                {9},
                {computedPrimaryTurns, computedFrequency},
                {loadPower, peakCollectorCurrent, minBaseCurrent, primaryInductance, meanPathLength,
                 resistorR1, primaryVoltage, baseWindingVoltage, tv2Winding2Voltage},
                {{coreCrossSection, 0xC0C00000}}, // -6
                {}},
    FurtherCase{"NegativePermeability",
                example1With([](ConverterInputs& in) { in.corePermeability = -0.0025f; }),
                Fault::none,
                0,
                {9},
                {computedPrimaryTurns, computedFrequency},
                {loadPower, peakCollectorCurrent, minBaseCurrent, primaryInductance, meanPathLength,
                 coreCrossSection, resistorR1, primaryVoltage, baseWindingVoltage,
                 tv2Winding2Voltage},
                {},
                {}}};

const std::vector<FurtherCase> kFaulting{
    FurtherCase{"AllEntriesZero",
                ConverterInputs{},
                Fault::invalidOperation,
                2,
                {},
                {},
                {},
                {},
                {{1, 0x00000000}}},
    FurtherCase{"SupplyBelowTwiceSaturationAndBaseWindingTurnsZero",
                example1With([](ConverterInputs& in) {
                    in.supplyVoltage = 0.8f;
                    in.baseWindingTurns = 0.0f;
                }),
                Fault::divisionByZero,
                4,
                {3},
                {},
                {},
                {},
                {{2, kMinus150}, {3, 0x7FC00100}}},
    FurtherCase{"DiametersEqual",
                example1With([](ConverterInputs& in) { in.coreInnerDiameter = 10.0f; }),
                Fault::divisionByZero,
                9,
                {},
                {},
                {},
                {},
                {{8, 0x00000000}}},
    FurtherCase{"LoadCurrentZero",
                example1With([](ConverterInputs& in) { in.loadCurrent = 0.0f; }),
                Fault::divisionByZero,
                5,
                {},
                {},
                {},
                {},
                {{2, 0x00000000}, {3, 0x00000000}}},
    FurtherCase{"LoadCurrentMinusZeroGivesMinusZeroRoot",
                example1With([](ConverterInputs& in) { in.loadCurrent = -0.0f; }),
                Fault::divisionByZero,
                5,
                {},
                {},
                {},
                {},
                {{2, 0x80000000}, {3, 0x80000000}}},
    FurtherCase{"LoadCurrentOneEMinus50StoredAsZero",
                example1With([](ConverterInputs& in) { in.loadCurrent = storeSingle(1e-50L); }),
                Fault::divisionByZero,
                5,
                {},
                {},
                {},
                {},
                {{1, 0x00000000}}},
    FurtherCase{"EfficiencyZero",
                example1With([](ConverterInputs& in) { in.efficiencyPercent = 0.0f; }),
                Fault::divisionByZero,
                2,
                {},
                {},
                {},
                {},
                {}},
    FurtherCase{"LoadPowerOverflows",
                example1With([](ConverterInputs& in) {
                    in.loadCurrent = 1e20f;
                    in.loadVoltage = 1e20f;
                }),
                Fault::overflow,
                1,
                {},
                {},
                {},
                {},
                {}}};

std::string rowName(const ::testing::TestParamInfo<FurtherCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Finishing, FurtherCases, ::testing::ValuesIn(kFinishing), rowName);
INSTANTIATE_TEST_SUITE_P(Faulting, FurtherCases, ::testing::ValuesIn(kFaulting), rowName);
INSTANTIATE_TEST_SUITE_P(Faulting, FaultingDesigns, ::testing::ValuesIn(kFaulting), rowName);

// Nothing of a fault or a domain error stays behind for the next calculation.
TEST(FurtherCases, NextCalculationIsUnaffected) {
    const Outcome before = observeCalculation(kExample1);
    observeCalculation(ConverterInputs{});
    observeCalculation(kSupplyBelowTwiceSaturation);
    observeCalculation(example1With([](ConverterInputs& in) {
        in.loadCurrent = 1e20f;
        in.loadVoltage = 1e20f;
    }));
    EXPECT_EQ(observeCalculation(kExample1), before);
}

} // namespace
} // namespace vantrel::calctest
