// Generated presses against a model built from the MPFR references: the
// entry rule, the single store, the calculation and the result rule, with
// the boxes put in the window's order by the model itself.

#include "press/Press.h"

#include "calc/ConverterQuantities.h"
#include "tests/support/ExampleDesigns.h"
#include "tests/support/Outcome.h"
#include "tests/support/Seeds.h"
#include "tests/support/SplitMix64.h"
#include "tests/support/reference/BinaryFormat.h"
#include "tests/support/reference/EntryRuleReference.h"
#include "tests/support/reference/ReferenceCalculation.h"
#include "tests/support/reference/ResultRuleReference.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {
namespace {

using Texts = std::array<std::string, 17>;

// The texts already carry the full stop, because the model states what the box shows rather than
// the bare message. No fault gives an empty text.
std::string faultBoxText(test::Fault fault) {
    switch (fault) {
    case test::Fault::invalidOperation:
        return "Invalid floating point operation.";
    case test::Fault::divisionByZero:
        return "Floating point division by zero.";
    case test::Fault::overflow:
        return "Floating point overflow.";
    case test::Fault::none:
        break;
    }
    return {};
}

// The single an entry's number is stored as, or std::nullopt on overflow.
std::optional<float> storedSingle(Extended number) {
    const reference::ExponentRange range(reference::kExtended);
    reference::Number wide(reference::kExtended.precision);
    reference::setExtended(wide.get(), number);
    reference::Number single(reference::kSingle.precision);
    // Rounds from the extended value straight to a single, with no double in between, which could
    // round twice and end on a neighbouring single. A false result is taken as overflow.
    if (!reference::roundToFormat(single.get(), wide.get(), reference::kSingle))
        return std::nullopt;
    return mpfr_get_flt(single.get(), MPFR_RNDN); // exact: already a single
}

// Follows a press from texts to outcome: read and store the entries in order, calculate, then
// write the results. Each stage can end it early, and changesResults stays as a new outcome has it
// unless the last stage is reached.
PressOutcome modelPress(const Texts& texts, char separator) {
    PressOutcome outcome;
    ConverterInputs inputs{};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::optional<Extended> number = reference::entryRule(texts[k], separator);
        if (!number) {
            // The first bad entry ends the press with this one box, so later entries are not
            // looked at. The text is quoted as typed, blanks included.
            outcome.boxes.push_back(
                {PressBoxKind::Error, "'" + texts[k] + "' is not a valid floating point value."});
            return outcome;
        }
        const std::optional<float> single = storedSingle(*number);
        if (!single) {
            outcome.boxes.push_back({PressBoxKind::Error, faultBoxText(test::Fault::overflow)});
            return outcome;
        }
        inputs.*kInputQuantities[k].member = *single;
    }
    const test::Outcome calculated = reference::referenceCalculation(inputs);
    // Domain reports go in before the fault's box, and they remain when the calculation goes on to
    // give results. A press can therefore show boxes and still change the results.
    for (const test::DomainReport& report : calculated.domainReports)
        outcome.boxes.push_back({PressBoxKind::DomainError, report.text});
    if (calculated.fault != test::Fault::none) {
        outcome.boxes.push_back({PressBoxKind::Error, faultBoxText(calculated.fault)});
        return outcome;
    }
    outcome.changesResults = true;
    // The calculation hands its results over as bit patterns; they become singles again here and
    // are widened to Extended before the result rule writes them.
    for (std::size_t k = 0; k < outcome.results.size(); ++k)
        outcome.results[k] =
            reference::resultRule(Extended(std::bit_cast<float>(calculated.results[k])),
                                  kResultQuantities[k].decimals, separator);
    return outcome;
}

// Designs near the worked ones: each entry scaled by a power of ten, made
// zero, negative, tiny, huge or not a number now and then, and written in
// one of several forms the entry rule reads (or rejects).
class DesignTexts {
public:
    explicit DesignTexts(std::uint64_t seed) : random_(seed) {}

    Texts next(char separator) {
        // One base is drawn for the whole design, so its entries belong together before they are
        // changed one by one.
        const ConverterInputs& base = below(2) == 0 ? test::kExample1 : test::kExample2;
        Texts texts;
        for (std::size_t k = 0; k < texts.size(); ++k)
            texts[k] = entry(static_cast<double>(base.*kInputQuantities[k].member), separator);
        return texts;
    }

private:
    // Gives 0 to n - 1; n must not be zero. Each call moves the generator on, so adding or
    // removing one changes the texts that follow for the same seed.
    std::uint64_t below(std::uint64_t n) { return random_.next() % n; }

    std::string entry(double value, char separator) {
        // Seven of the 150 cases are special. With 17 entries, about 44 % of the designs,
        // (143/150)^17, contain none, so plain calculations stay frequent beside the faults.
        switch (below(150)) {
        case 0:
            return "0";
        case 1:
            value = -value;
            break;
        case 2:
            // Above the largest single, about 3.4E38, so storing it overflows although it is a
            // readable number.
            return "1E39";
        case 3:
            // Below half the smallest single above zero, about 1.4E-45, so it is stored as zero.
            return "1E-50";
        case 4:
            return "abc";
        case 5:
            return below(2) == 0 ? std::string("1") + separator + separator + "5" : "";
        case 6:
            // The exponent runs from -30 to 30, which can drive the calculation far out of its
            // usual range.
            value *= std::pow(10.0, static_cast<double>(below(61)) - 30.0);
            break;
        default:
            if (below(4) == 0)
                value *= 1.0 + (static_cast<double>(below(2001)) - 1000.0) / 10000.0; // within 10 %
            break;
        }
        char text[40];
        // Nine significant digits are enough to read an unscaled entry back as the same single.
        // About a third of the entries take the exponent form.
        std::snprintf(text, sizeof text, below(3) == 0 ? "%.9e" : "%.9g", value);
        std::string result = text;
        for (char& c : result)
            if (c == '.')
                c = separator;
        // One entry in ten gets a blank at each end, to try how the entry rule treats them.
        if (below(10) == 0)
            result = " " + result + " ";
        return result;
    }

    test::SplitMix64 random_;
};

TEST(PressModel, GeneratedPressesShowWhatTheModelShows) {
    const std::uint64_t seed = test::fixedSeed(0x50524553u);
    SCOPED_TRACE("seed " + std::to_string(seed));
    DesignTexts designs(seed);
    int withResults = 0;
    int withDomainBox = 0;
    int withErrorBox = 0;
    // One outcome serves all presses while the model builds a new one each time, so anything left
    // over from an earlier press appears as a difference.
    PressOutcome reused;
    for (int i = 0; i < 3000; ++i) {
        // Every fourth press, starting with the first, uses the comma; the texts are written with
        // the same separator that is passed on.
        const char separator = i % 4 == 0 ? ',' : '.';
        const Texts texts = designs.next(separator);
        std::array<std::string_view, 17> entries;
        for (std::size_t k = 0; k < texts.size(); ++k)
            entries[k] = texts[k];
        press(entries, separator, reused);
        const PressOutcome expected = modelPress(texts, separator);
        ASSERT_EQ(reused, expected) << "press " << i;
        withResults += reused.changesResults ? 1 : 0;
        // Counts boxes, not presses: a press with several domain reports adds several.
        for (const PressBox& box : reused.boxes) {
            withDomainBox += box.kind == PressBoxKind::DomainError ? 1 : 0;
            withErrorBox += box.kind == PressBoxKind::Error ? 1 : 0;
        }
    }
    // The generator reaches every kind of outcome.
    EXPECT_GT(withResults, 100);
    EXPECT_GT(withDomainBox, 100);
    EXPECT_GT(withErrorBox, 100);
}

} // namespace
} // namespace vantrel
