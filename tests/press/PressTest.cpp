// One press of Calculate without the window: the boxes in the order shown,
// the twelve result texts or none, and presses on several threads at once.

#include "press/Press.h"

#include "arith/MathErrors.h"
#include "calc/CalculateConverter.h"
#include "calc/ConverterQuantities.h"
#include "tests/support/ExampleDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

using test::kExample1;
using test::kExample2;
using Texts = std::array<std::string, 17>;
using Results = std::array<std::string, 12>;

// Text that each expected domain-error box carries; the box names no step, so a case tells the two
// roots apart by which results read NAN.
constexpr std::string_view kDomain = "sqrt: DOMAIN error";

// The texts a user types for `design`, Edit1 first: nine significant digits
// give back the same single.
Texts textsOf(const ConverterInputs& design, char separator = '.') {
    Texts texts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Nine digits with a sign, a point and an exponent such as e-38 take at most 15
        // characters, so 32 leaves room for the terminator.
        char text[32];
        std::snprintf(text, sizeof text, "%.9g",
                      static_cast<double>(design.*kInputQuantities[k].member));
        texts[k] = text;
        // snprintf writes a point here, so the comma form is made afterwards: 0.8 as a single
        // prints as 0.800000012 and becomes 0,800000012. With '.' as the separator this changes
        // nothing.
        std::replace(texts[k].begin(), texts[k].end(), '.', separator);
    }
    return texts;
}

// Edit`field` (1 for Edit1) holding `text` instead.
Texts with(Texts texts, std::vector<std::pair<int, std::string>> changes) {
    // Changes apply in order to this function's own copy, so a later change to the same field wins
    // and the caller's texts stay as they were. Fields count from 1; a field of 0 or 18 makes at()
    // throw instead of writing elsewhere.
    for (auto& [field, text] : changes)
        texts.at(static_cast<std::size_t>(field - 1)) = std::move(text);
    return texts;
}

template <typename Change> ConverterInputs example1With(Change change) {
    // A copy, so that each design differs from the first example only in what its change sets.
    ConverterInputs design = kExample1;
    change(design);
    return design;
}

PressOutcome pressTexts(const Texts& texts, char separator = '.') {
    // The views point into `texts`, which outlives the call to press; nothing is copied here.
    std::array<std::string_view, 17> entries;
    std::copy(texts.begin(), texts.end(), entries.begin());
    return press(entries, separator);
}

// The expected outcome of a press without any box: new result texts and nothing else.
PressOutcome results(Results texts) {
    return {.boxes = {}, .changesResults = true, .results = std::move(texts)};
}

// Boxes and results together: a domain error is reported, yet the calculation goes on and its
// texts still appear.
PressOutcome shown(std::vector<PressBox> boxes, Results texts) {
    return {.boxes = std::move(boxes), .changesResults = true, .results = std::move(texts)};
}

// A press that ends in an error leaves the window's results alone, so changesResults is false and
// the twelve texts are empty strings.
PressOutcome failed(std::vector<PressBox> boxes) {
    return {.boxes = std::move(boxes), .changesResults = false, .results = {}};
}

PressBox domainBox() {
    return {PressBoxKind::DomainError, std::string(kDomain)};
}

PressBox errorBox(std::string text) {
    return {PressBoxKind::Error, std::move(text)};
}

// Text for a failed comparison: the boxes one per line in the order shown, then the results. An
// outcome without results reads "no results:" followed by blanks.
std::string describe(const PressOutcome& outcome) {
    std::string text;
    for (const PressBox& box : outcome.boxes)
        text +=
            (box.kind == PressBoxKind::DomainError ? "[domain] " : "[error] ") + box.text + "\n";
    text += outcome.changesResults ? "results:" : "no results:";
    for (const std::string& result : outcome.results)
        text += " " + result;
    return text;
}

// One row of the tables below. The name becomes the end of the test's name, so it must be unique
// within its suite and hold only letters, digits and underscores. The separator must match the one
// the entries were written with, unless the mismatch is what the row tests.
struct PressCase {
    std::string name;
    Texts entries;
    char separator;
    PressOutcome expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name; without
// it a failure would dump the bytes of the struct.
void PrintTo(const PressCase& row, std::ostream* out) {
    *out << row.name;
}

// Holds no state of its own; the three suites below feed the one test body.
class Presses : public ::testing::TestWithParam<PressCase> {};

TEST_P(Presses, ShowWhatTheWindowShows) {
    const PressCase& row = GetParam();
    const PressOutcome outcome = pressTexts(row.entries, row.separator);
    EXPECT_EQ(outcome, row.expected) << describe(outcome);
}

const Results kExample1Texts{"12.00", "1.30", "0.13", "250.61", "2.51",   "6.00",
                             "20.49", "1400", "1.60", "0.80",   "180.36", "10.84"};
const Results kExample2Texts{"12.00", "0.09", "0.04", "2604.00", "4.08",  "13.50",
                             "50.41", "1556", "3.67", "1.10",    "64.51", "5.99"};
// The same figures as kExample1Texts with the separator changed. The eighth, 1400, has no decimals
// and so stays the same.
const Results kExample1CommaTexts{"12,00", "1,30", "0,13", "250,61", "2,51",   "6,00",
                                  "20,49", "1400", "1,60", "0,80",   "180,36", "10,84"};

// The typed variant must parse to the same singles as the plain numbers: " 12 " as 12, "8e1" as
// 80, "+25." as 25 and "3.E0" as 3. 1E-50 lies below the smallest single above zero, about
// 1.4E-45, so it is stored as 0, and the only box comes from the division that later meets it.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Presses,
    ::testing::Values(
        PressCase{"Example1", textsOf(kExample1), '.', results(kExample1Texts)},
        PressCase{"Example2", textsOf(kExample2), '.', results(kExample2Texts)},
        PressCase{"Example1WithCommas", textsOf(kExample1, ','), ',', results(kExample1CommaTexts)},
        PressCase{"Example1TypedWithSpacesAndExponents",
                  with(textsOf(kExample1), {{2, " 12 "}, {3, "8e1"}, {8, "+25."}, {13, "3.E0"}}),
                  '.', results(kExample1Texts)},
        // Below the single range is zero, without a box of its own.
        PressCase{"TinyLoadCurrentIsZero", with(textsOf(kExample1), {{1, "1E-50"}}), '.',
                  failed({errorBox("Floating point division by zero.")})}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    DomainErrors, Presses,
    ::testing::Values(
        PressCase{"FirstRoot", with(textsOf(kExample1), {{4, "0.8"}}), '.',
                  shown({domainBox()}, {"12.00", "-150.00", "NAN", "NAN", "2.51", "6.00", "NAN",
                                        "1400", "1.60", "0.80", "NAN", "NAN"})},
        PressCase{"SecondRootOnly", with(textsOf(kExample1), {{14, "-0.0025"}}), '.',
                  shown({domainBox()}, {"12.00", "1.30", "0.13", "250.61", "2.51", "6.00", "NAN",
                                        "1400", "1.60", "0.80", "180.36", "NAN"})},
        // The second root gets the first one's NaN: one box.
        PressCase{"BothRootsNegative", with(textsOf(kExample1), {{4, "0.8"}, {14, "-0.0025"}}), '.',
                  shown({domainBox()}, {"12.00", "-150.00", "NAN", "NAN", "2.51", "6.00", "NAN",
                                        "1400", "1.60", "0.80", "NAN", "NAN"})},
        PressCase{"FirstRootWithCommas", with(textsOf(kExample1, ','), {{4, "0,8"}}), ',',
                  shown({domainBox()}, {"12,00", "-150,00", "NAN", "NAN", "2,51", "6,00", "NAN",
                                        "1400", "1,60", "0,80", "NAN", "NAN"})},
        PressCase{"ThenDivisionByZero", with(textsOf(kExample1), {{4, "0.8"}, {9, "0"}}), '.',
                  failed({domainBox(), errorBox("Floating point division by zero.")})},
        PressCase{"SecondRootThenDivisionByZero",
                  with(textsOf(kExample1), {{14, "-0.0025"}, {16, "0"}}), '.',
                  // Step 14 divides a number by the NaN turns: no fault.
                  shown({domainBox()}, {"12.00", "1.30", "0.13", "250.61", "2.51", "6.00", "NAN",
                                        "1400", "1.60", "0.80", "180.36", "NAN"})}),
    [](const auto& info) { return info.param.name; });

// Entries are read in field order and the first fault ends the press with a single box. Two limits
// apply: a text is first read in the extended range, then stored as a single. So 1E4932 is a valid
// number that overflows when stored, as 1E39 does, while 1E4933 is refused as text and quoted in
// the message.
INSTANTIATE_TEST_SUITE_P(
    RejectedEntries, Presses,
    ::testing::Values(
        PressCase{"AllFieldsAtTheirInitialZero",
                  Texts{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                        "0", "0"},
                  '.', failed({errorBox("Invalid floating point operation.")})},
        PressCase{"FirstBadTextNamed", with(textsOf(kExample1), {{2, "abc"}, {9, "xyz"}}), '.',
                  failed({errorBox("'abc' is not a valid floating point value.")})},
        // Each number is stored before the next text is read.
        PressCase{"OverflowBeforeALaterBadText",
                  with(textsOf(kExample1), {{2, "1E39"}, {5, "abc"}}), '.',
                  failed({errorBox("Floating point overflow.")})},
        PressCase{"BadTextBeforeALaterOverflow",
                  with(textsOf(kExample1), {{2, "abc"}, {5, "1E39"}}), '.',
                  failed({errorBox("'abc' is not a valid floating point value.")})},
        PressCase{"OverflowInTheLastField", with(textsOf(kExample1), {{17, "1E39"}}), '.',
                  failed({errorBox("Floating point overflow.")})},
        PressCase{"OverflowBeyondTheSingleRangeOnly", with(textsOf(kExample1), {{1, "1E4932"}}),
                  '.', failed({errorBox("Floating point overflow.")})},
        PressCase{"BeyondTheExtendedRange", with(textsOf(kExample1), {{1, "1E4933"}}), '.',
                  failed({errorBox("'1E4933' is not a valid floating point value.")})},
        PressCase{"ExponentPast500", with(textsOf(kExample1), {{8, "1E50000"}}), '.',
                  failed({errorBox("'1E50000' is not a valid floating point value.")})},
        PressCase{"EmptyField", with(textsOf(kExample1), {{3, ""}}), '.',
                  failed({errorBox("'' is not a valid floating point value.")})},
        PressCase{"SpacesKeptInTheMessage", with(textsOf(kExample1), {{6, " 2 0 "}}), '.',
                  failed({errorBox("' 2 0 ' is not a valid floating point value.")})},
        PressCase{"TwoSeparators", with(textsOf(kExample1), {{10, "1..5"}}), '.',
                  failed({errorBox("'1..5' is not a valid floating point value.")})},
        PressCase{"CommaUnderAPoint", with(textsOf(kExample1), {{1, "1,5"}}), '.',
                  failed({errorBox("'1,5' is not a valid floating point value.")})},
        PressCase{"PointUnderAComma", with(textsOf(kExample1, ','), {{1, "1.5"}}), ',',
                  failed({errorBox("'1.5' is not a valid floating point value.")})},
        // The message quotes the text byte for byte; a closing bracket or
        // a full stop at its end gets no second full stop.
        PressCase{"Utf8KeptInTheMessage",
                  with(textsOf(kExample1), {{7, "0,8 \xE2\x80\x94 \xC2\xB5"}}), '.',
                  failed({errorBox("'0,8 \xE2\x80\x94 \xC2\xB5' is not a valid floating "
                                   "point value.")})}),
    [](const auto& info) { return info.param.name; });

// A design that faults at a step: the press shows that fault's box, after
// the domain-error boxes of the steps before it, and no result.
struct StepFault {
    // Must reach its fault without a domain error on the way, since the test expects the fault's
    // box alone.
    ConverterInputs design;
    // The whole message of the expected box, compared character for character.
    const char* box;
};

ConverterInputs withEfficiency(float efficiency) {
    // Zero and a tiny number lead to different faults: 0 gives a division by zero, while 1e-38f is
    // still above zero as a single and makes the quotient overflow.
    return example1With([=](ConverterInputs& in) { in.efficiencyPercent = efficiency; });
}

// By the quantity each step produces; every step that divides has both of
// its faults here, and the steps that can overflow have one.
const std::multimap<std::string_view, StepFault> kStepFaults{
    {"loadPower",
     {example1With([](ConverterInputs& in) { in.loadCurrent = in.loadVoltage = 1e20f; }),
      "Floating point overflow."}},
    {"peakCollectorCurrent", {withEfficiency(0), "Floating point division by zero."}},
    {"peakCollectorCurrent",
     {example1With([](ConverterInputs& in) { in.loadCurrent = in.efficiencyPercent = 0; }),
      "Invalid floating point operation."}},
    {"peakCollectorCurrent", {withEfficiency(1e-38f), "Floating point overflow."}},
    {"minBaseCurrent",
     {example1With([](ConverterInputs& in) { in.currentGain = 0; }),
      "Floating point division by zero."}},
    {"minBaseCurrent",
     {example1With([](ConverterInputs& in) { in.loadCurrent = in.currentGain = 0; }),
      "Invalid floating point operation."}},
    {"turnsRatio",
     {example1With([](ConverterInputs& in) { in.baseWindingTurns = 0; }),
      "Floating point division by zero."}},
    {"turnsRatio",
     {example1With([](ConverterInputs& in) { in.baseWindingTurns = in.primaryTurns = 0; }),
      "Invalid floating point operation."}},
    {"turnsRatio",
     {example1With([](ConverterInputs& in) {
          // Each number fits in a single, but their quotient, 1e60, is far past its limit of about
          // 3.4e38.
          in.primaryTurns = 1e30f;
          in.baseWindingTurns = 1e-30f;
      }),
      "Floating point overflow."}},
    {"primaryInductance",
     {example1With([](ConverterInputs& in) { in.givenFrequency = 0; }),
      "Floating point division by zero."}},
    {"primaryInductance",
     {example1With([](ConverterInputs& in) { in.givenFrequency = in.baseEmitterVoltage = 0; }),
      "Invalid floating point operation."}},
    {"primaryInductance",
     {example1With([](ConverterInputs& in) { in.givenFrequency = 1e-38f; }),
      "Floating point overflow."}},
    {"coreCrossSection",
     {example1With([](ConverterInputs& in) {
          // Both diameters lie just inside the single range, so they can be stored; having
          // opposite signs, they are 6e38 apart, which is past it.
          in.coreOuterDiameter = 3e38f;
          in.coreInnerDiameter = -3e38f;
      }),
      "Floating point overflow."}},
    {"computedPrimaryTurns",
     {example1With([](ConverterInputs& in) { in.corePermeability = 0; }),
      "Floating point division by zero."}},
    {"computedPrimaryTurns",
     {example1With([](ConverterInputs& in) { in.corePermeability = in.baseEmitterVoltage = 0; }),
      "Invalid floating point operation."}},
    {"resistorR1",
     {example1With([](ConverterInputs& in) {
          // The turns ratio, about 1e15, still fits in a single, so the turnsRatio step passes and
          // the overflow waits for resistorR1. An earlier fault would fail the step check in the
          // test.
          in.primaryTurns = 1e15f;
          in.baseWindingTurns = 1;
          in.baseEmitterResistance = 1e10f;
      }),
      "Floating point overflow."}},
    {"computedFrequency",
     {example1With([](ConverterInputs& in) { in.coreMaxInduction = 0; }),
      "Floating point division by zero."}},
    {"computedFrequency",
     {example1With([](ConverterInputs& in) { in.baseEmitterVoltage = 0; }),
      "Invalid floating point operation."}},
    {"computedFrequency",
     {example1With([](ConverterInputs& in) { in.coreFillFactor = 1e-40f; }),
      "Floating point overflow."}},
};

// The step where the calculation itself stops for `design`, or 0.
int faultStepOf(const ConverterInputs& design) {
    // calculateConverter needs somewhere to record domain errors; only the step of the exception
    // matters here.
    DomainErrorSteps domainErrors;
    try {
        (void)calculateConverter(design, domainErrors);
    } catch (const EMathError& error) {
        // Only EMathError is caught; any other exception goes on to the caller and fails the test.
        return error.step();
    }
    return 0;
}

TEST(PressFaults, AtEachStepOfTheCalculation) {
    // Goes from each step to its rows in kStepFaults, so a new step that divides fails here until
    // the table has at least two rows for it.
    for (const CalculationStep& step : calculationSteps()) {
        SCOPED_TRACE("step " + std::to_string(step.number) + " " + std::string(step.quantity));
        // A step without rows gives an empty range: the count is 0 and the loop below does
        // nothing.
        const auto [first, last] = kStepFaults.equal_range(step.quantity);
        const auto count = std::distance(first, last);
        if (step.divides) {
            EXPECT_GE(count, 2) << "a division by zero and zero by zero";
        }
        // A step that neither divides nor stores has no way to raise a fault, so a row for it
        // would be a mistake in the table.
        if (!step.divides && !step.stores) {
            EXPECT_EQ(count, 0) << "a copy cannot fault";
        }
        for (auto it = first; it != last; ++it) {
            const StepFault& fault = it->second;
            // Tells apart the rows of one step in a failure message, since they share the
            // quantity's name.
            SCOPED_TRACE(fault.box);
            // The box does not say which step failed: an efficiency of 0 and a current gain of 0
            // show the same text. The step is therefore checked on the calculation itself before
            // the press is compared.
            ASSERT_EQ(faultStepOf(fault.design), step.number) << "the design faults elsewhere";
            // The design goes through its texts here but straight into faultStepOf above; nine
            // digits keep the singles equal, so both meet the same fault.
            EXPECT_EQ(pressTexts(textsOf(fault.design)), failed({errorBox(fault.box)}));
        }
    }
}

// The check in the other direction: the test above looks rows up by step, so a misspelt quantity
// in the table would never be run and nothing else would tell.
TEST(PressFaults, EveryDesignNamesAStepOfTheCalculation) {
    for (const auto& [quantity, fault] : kStepFaults) {
        // Kept in a local so that begin and end belong to the same sequence.
        const auto steps = calculationSteps();
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [&](const CalculationStep& step) {
            return step.quantity == quantity;
        })) << quantity;
    }
}

// The outcome's storage is reused: what a press leaves there never shows
// in the next one.
TEST(PressReuse, EachPressOverwritesTheLastOne) {
    // The order matters: it goes from two boxes to none, to one, and back to two, and from results
    // to no results and back. Leftover boxes, texts or a stale changesResults flag would each
    // differ from a fresh press.
    const std::vector<Texts> sequence{
        with(textsOf(kExample1), {{4, "0.8"}, {9, "0"}}), // two boxes
        textsOf(kExample2),                               // none
        with(textsOf(kExample1), {{4, "0.8"}}),           // one
        with(textsOf(kExample1), {{4, "0.8"}, {9, "0"}}),
        with(textsOf(kExample1), {{2, "abc"}}),
        textsOf(kExample1),
    };
    // Declared outside the loop on purpose; a new outcome for each press would test nothing.
    PressOutcome reused;
    for (const Texts& texts : sequence) {
        std::array<std::string_view, 17> entries;
        std::copy(texts.begin(), texts.end(), entries.begin());
        press(entries, '.', reused);
        EXPECT_EQ(reused, pressTexts(texts)) << describe(reused);
    }
}

// The stored results are the calculation's own, NaN included; the boxes
// are those of the press that makes texts.
TEST(PressStored, GivesTheCalculationsSinglesBesideTheTexts) {
    // One design without a domain error and one whose first root fails, so that NaN is among the
    // compared values.
    for (const Texts& texts : {textsOf(kExample1), with(textsOf(kExample1), {{4, "0.8"}})}) {
        std::array<std::string_view, 17> entries;
        std::copy(texts.begin(), texts.end(), entries.begin());
        ConverterInputs inputs{};
        // Reads the same texts as the press does, so both calculations start from equal singles.
        // stof expects a point, which textsOf writes by default.
        for (std::size_t k = 0; k < entries.size(); ++k)
            inputs.*kInputQuantities[k].member = std::stof(texts[k]);
        DomainErrorSteps steps;
        const ConverterResults expected = calculateConverter(inputs, steps);

        PressOutcome outcome;
        ConverterResults stored{};
        // This overload hands the results over as singles in `stored` and leaves the texts empty,
        // while changesResults still says that there are new results.
        press(entries, '.', outcome, stored);
        const PressOutcome withTexts = pressTexts(texts);
        EXPECT_EQ(outcome.boxes, withTexts.boxes);
        // Stops here if the press gave no results, as the stored values would then have nothing to
        // say.
        ASSERT_TRUE(outcome.changesResults);
        for (const std::string& text : outcome.results)
            EXPECT_EQ(text, "");
        for (const ResultQuantity& quantity : kResultQuantities) {
            const float want = expected.*quantity.member;
            const float got = stored.*quantity.member;
            // NaN is not equal to itself, so it needs its own test. Other values must match
            // exactly, without a tolerance, because both sides come from the same calculation.
            EXPECT_TRUE(std::isnan(want) ? std::isnan(got) : got == want) << quantity.name;
        }
    }
}

// Presses on several threads at once give what one thread gives: the
// domain errors of one press never reach another's outcome.
TEST(PressThreads, TwoThreadsGiveTheOutcomesOfOne) {
    // Neighbours in the list differ in boxes or results, so an outcome mixed from two presses
    // would not match its own entry.
    const std::vector<Texts> designs{
        textsOf(kExample1),
        with(textsOf(kExample1), {{4, "0.8"}}),
        textsOf(kExample2),
        with(textsOf(kExample1), {{4, "0.8"}, {9, "0"}}),
        with(textsOf(kExample1), {{14, "-0.0025"}}),
        with(textsOf(kExample1), {{2, "1E39"}, {5, "abc"}}),
        with(textsOf(kExample1), {{3, "0"}}),
    };
    // Filled before the threads start and only read by them, so it needs no lock. Its index
    // matches that of `designs`.
    std::vector<PressOutcome> alone;
    for (const Texts& texts : designs)
        alone.push_back(pressTexts(texts));

    constexpr int kRounds = 2000;
    // Captures the lists by reference, which holds because both threads are joined before this
    // test returns.
    const auto run = [&](std::size_t offset, std::vector<std::size_t>& mismatches) {
        // One outcome for each thread, reused from round to round, so leftovers from the last
        // design would show up here as well.
        PressOutcome outcome;
        for (int round = 0; round < kRounds; ++round) {
            // The offset keeps the threads on different designs in the same round: in round 6 the
            // first presses design 6 and the second, at (6 + 1) % 7, design 0.
            const std::size_t i = (static_cast<std::size_t>(round) + offset) % designs.size();
            std::array<std::string_view, 17> entries;
            std::copy(designs[i].begin(), designs[i].end(), entries.begin());
            press(entries, '.', outcome);
            if (!(outcome == alone[i]))
                mismatches.push_back(i);
        }
    };
    // A separate list for each thread, so that recording a mismatch needs no lock.
    std::vector<std::size_t> first;
    std::vector<std::size_t> second;
    // std::thread copies its arguments; std::ref makes it pass the list itself.
    std::thread a(run, 0, std::ref(first));
    std::thread b(run, 1, std::ref(second));
    // Both joins come before the lists are read, and a thread still joinable when destroyed would
    // end the program.
    a.join();
    b.join();
    EXPECT_TRUE(first.empty()) << first.size() << " outcomes differ on the first thread";
    EXPECT_TRUE(second.empty()) << second.size() << " outcomes differ on the second thread";
}

} // namespace
} // namespace vantrel
