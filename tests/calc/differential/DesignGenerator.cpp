/*
 * Builds pseudo-random converter designs, with the family, seed and index choosing the design.
 * generateDesign seeds one generator and hands it to the family's builder, and the builders start
 * from a varied worked example. Depending on the family they then put in zeros and extreme values,
 * entries that make a square root's argument negative, or entries scaled until one step lands near
 * a limit of the single range. That last family runs the reference calculation to see where a step
 * stands. All draws come from one stream, so adding or moving a draw changes what the later ones
 * yield.
 */
#include "tests/calc/differential/DesignGenerator.h"

#include "calc/ConverterQuantities.h"
#include "tests/support/ExampleDesigns.h"
#include "tests/support/SplitMix64.h"
#include "tests/support/reference/ReferenceCalculation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::test {
namespace {

class Random : public SplitMix64 {
public:
    using SplitMix64::SplitMix64;

    // Keeps the top 53 bits, as many as a double's significand holds, so the conversion is exact
    // and the largest result is 1 - 2^-53, never 1.
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; } // [0, 1)
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return unit() < p; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
};

// An entry by its member of the record.
using Member = float ConverterInputs::*;
using I = ConverterInputs;

// Counts fields in the order of kInputQuantities. The index is not checked, so callers draw it
// below the table's size.
float& at(ConverterInputs& in, int field) {
    return in.*kInputQuantities[static_cast<std::size_t>(field)].member;
}

// A value as a user types it: a few significant decimal digits.
float typed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    // Rounds the decimal text straight to single, as 0.12 for 0.1234 with two digits. Going
    // through a double would round twice.
    return std::strtof(text, nullptr);
}

// Draws the bit fields rather than a value, so all magnitudes come up about equally often.
// Exponent field 255, which means infinity or NaN, is left out by drawing below 255.
float anyFinite(Random& random) {
    const auto exponent = static_cast<std::uint32_t>(random.below(255)); // 0: subnormal
    const auto fraction = static_cast<std::uint32_t>(random.next() & 0x7FFFFF);
    const std::uint32_t sign = random.chance(0.2) ? 0x80000000u : 0u;
    return std::bit_cast<float>(sign | exponent << 23 | fraction);
}

// Positive and never zero, because the subnormal pattern starts at 1. The caller sets the sign.
float tiny(Random& random) {
    // Subnormals, and normals just above the smallest normal.
    const std::uint32_t bits = random.chance(0.5)
                                   ? 1u + static_cast<std::uint32_t>(random.next() % 0x7FFFFF)
                                   : 0x00800000u + static_cast<std::uint32_t>(random.below(64));
    return std::bit_cast<float>(bits);
}

float huge(Random& random) {
    // Runs from 2^127 up to 0x7F7FFFFF, the largest finite single; one pattern further would be
    // infinity.
    return std::bit_cast<float>(0x7F000000u + static_cast<std::uint32_t>(random.next() % 0x800000));
}

ConverterInputs realistic(Random& random) {
    ConverterInputs in = random.chance(0.5) ? kExample1 : kExample2;
    for (const InputQuantity& quantity : kInputQuantities) {
        // Leaves some entries exactly as in the worked example.
        if (random.chance(0.15))
            continue;
        float& entry = in.*quantity.member;
        // The factor lies in [1, 2) or, halved, in [0.5, 1). A draw of 0.25 gives 1.25 or 0.625.
        const double value = std::ldexp(1.0 + random.unit(), -random.below(2)) * entry;
        entry = random.chance(0.5) ? typed(value, 1 + random.below(4)) : static_cast<float>(value);
    }
    return in;
}

// Makes one to four changes in a row. A later one may hit the same entry again and builds on what
// the earlier one left.
void specialise(ConverterInputs& in, Random& random) {
    const int changes = 1 + random.below(4);
    for (int i = 0; i < changes; ++i) {
        float& field = at(in, random.below(static_cast<int>(kInputQuantities.size())));
        // Zero has two of the nine cases and so comes up twice as often. The cases from 5 on
        // ignore the drawn field and set one entry in relation to another.
        switch (random.below(9)) {
        case 0:
        case 1:
            field = random.chance(0.5) ? 0.0f : -0.0f;
            break;
        case 2:
            field = -field;
            break;
        case 3:
            field = std::copysign(tiny(random), field);
            break;
        case 4:
            field = std::copysign(huge(random), field);
            break;
        case 5:
            // Sits exactly on the boundary, since doubling a single is exact. With a huge
            // saturation voltage it gives infinity, which generateDesign replaces at the end.
            in.supplyVoltage = 2.0f * in.saturationVoltage;
            break;
        case 6:
            in.supplyVoltage = static_cast<float>(2.0 * in.saturationVoltage * random.unit());
            break;
        case 7:
            // Equal diameters make the cross section zero, and with it a divisor in the step of
            // the second root.
            in.coreInnerDiameter = in.coreOuterDiameter;
            break;
        default:
            std::swap(in.coreOuterDiameter, in.coreInnerDiameter);
            break;
        }
    }
}

// One way to move a step's value: the listed entries are scaled by the same
// factor s, and the value then goes roughly as s^exponent.
struct Lever {
    std::vector<Member> fields;
    // Tells how far to scale: to make a value four times as large with exponent 2, the entries are
    // doubled; with exponent -1 they are divided by four.
    double exponent;
};

// By the quantity the step produces, as the calculation names its steps.
std::vector<Lever> leversOf(std::string_view quantity) {
    if (quantity == "loadPower")
        return {{{&I::loadCurrent}, 1}, {{&I::loadVoltage}, 1}};
    if (quantity == "peakCollectorCurrent")
        return {{{&I::loadCurrent}, 1}, {{&I::loadVoltage}, 1}, {{&I::efficiencyPercent}, -1}};
    if (quantity == "minBaseCurrent")
        // Beyond the single range only with a subnormal gain.
        return {{{&I::loadCurrent}, 0.5},
                {{&I::loadVoltage}, 0.5},
                {{&I::efficiencyPercent}, -0.5},
                {{&I::currentGain}, -0.5}};
    if (quantity == "turnsRatio")
        return {{{&I::primaryTurns}, 1}, {{&I::baseWindingTurns}, -1}};
    if (quantity == "primaryInductance")
        return {{{&I::baseEmitterVoltage}, 1},
                {{&I::givenFrequency}, -1},
                {{&I::primaryTurns}, 2},
                {{&I::baseWindingTurns}, -2}};
    if (quantity == "meanDiameter" || quantity == "meanPathLength")
        return {{{&I::coreOuterDiameter, &I::coreInnerDiameter}, 1}};
    // Both diameters have to move together; scaling just one would change their difference by
    // another factor, or even its sign.
    if (quantity == "coreCrossSection")
        return {{{&I::coreOuterDiameter, &I::coreInnerDiameter}, 1}, {{&I::coreHeight}, 1}};
    if (quantity == "computedPrimaryTurns")
        return {
            {{&I::corePermeability}, -0.5}, {{&I::coreHeight}, -0.5}, {{&I::givenFrequency}, -0.5}};
    if (quantity == "resistorR1")
        return {{{&I::baseEmitterResistance}, 1},
                {{&I::primaryTurns}, 2},
                {{&I::baseWindingTurns}, -2}};
    if (quantity == "primaryVoltage")
        // Raising the frequency with the voltage keeps the inductance.
        return {{{&I::baseEmitterVoltage, &I::givenFrequency}, 1}, {{&I::primaryTurns}, 1}};
    if (quantity == "tv2Winding2Voltage")
        // Near overflow only the first term counts: resistorR1 times a
        // minBaseCurrent above one.
        return {{{&I::baseEmitterResistance, &I::baseEmitterVoltage}, 1},
                {{&I::currentGain}, -0.5},
                {{&I::loadCurrent}, 0.5}};
    if (quantity == "computedFrequency")
        return {{{&I::coreFillFactor}, -1},
                {{&I::coreMaxInduction}, -1},
                {{&I::baseEmitterVoltage}, 0.5}};
    // A storing step that is added or renamed has to get its levers above, or the run stops here
    // as soon as that step is drawn.
    std::fprintf(stderr, "no levers for the step that produces %.*s\n",
                 static_cast<int>(quantity.size()), quantity.data());
    std::abort();
}

// Picks a magnitude close to a place where rounding to single changes its behaviour. The jitter
// puts it on either side, for the smallest normal and the overflow edge within about four units in
// the last place.
long double targetMagnitude(Random& random, bool overflowAllowed) {
    const long double jitter = random.between(-4, 4);
    switch (random.below(overflowAllowed ? 6 : 4)) {
    case 0:
        return std::ldexp(1.0L + jitter * 0x1p-23L, -126); // smallest normal
    case 1:
        return std::ldexp(random.between(0.25, 3), -149); // smallest subnormal, its half
    case 2:
        return std::ldexp(1.0L + jitter * 0x1p-60L, -150); // the tie to zero
    case 3:
        return std::ldexp(random.between(1, 0x1p23), -149); // any subnormal
    default:
        // 2^128 - 2^103 lies midway between the largest single and 2^128, and rounding overflows
        // from there on.
        return (0x1p128L - 0x1p103L) * (1.0L + jitter * 0x1p-24L); // overflow edge
    }
}

// Scales entries so that one step's stored value lands near a boundary of the
// single range. The reference supplies the value to aim from. Entries that
// move an earlier step too far make that step fault instead, so the shares of
// the levers are drawn afresh a few times; a design that cannot be aimed is
// kept as it was.
void aimAtThreshold(ConverterInputs& in, Random& random) {
    const int storeIndex = random.below(static_cast<int>(storingSteps().size()));
    const auto index = static_cast<std::size_t>(storeIndex);
    const CalculationStep& storing = storingSteps()[index];
    // Two numberings are in use: the index counts stored values in reached.stores, while this
    // number is what faultStep is compared with.
    const int step = storing.number;
    const std::vector<Lever> levers = leversOf(storing.quantity);
    // The mean diameter and path length cannot leave the single range.
    const bool overflowAllowed =
        storing.quantity != "meanDiameter" && storing.quantity != "meanPathLength";
    const long double target = targetMagnitude(random, overflowAllowed);

    const auto finite = [](const ConverterInputs& design) {
        return std::all_of(
            kInputQuantities.begin(), kInputQuantities.end(),
            [&](const InputQuantity& field) { return std::isfinite(design.*field.member); });
    };
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<double> weights;
        double total = 0;
        // The added 0.05 gives each lever a share and keeps the total above zero for the division
        // below.
        for (std::size_t i = 0; i < levers.size(); ++i)
            total += weights.emplace_back(random.unit() + 0.05);
        ConverterInputs moved = in;
        Outcome reached = reference::referenceCalculation(moved);
        // The exponents hold only roughly, so up to three passes each aim again from the value
        // just reached. The size test also guards the access to stores[index], as a faulting
        // design may end before that step.
        for (int pass = 0; pass < 3 && reached.stores.size() > index; ++pass) {
            const float value = std::bit_cast<float>(reached.stores[index]);
            // No factor can move a zero or a NaN to the target. The step was reached all the same,
            // so the design is accepted below as it stands.
            if (value == 0 || std::isnan(value))
                break;
            const long double log2Factor =
                std::log2(target / std::fabs(static_cast<long double>(value)));
            for (std::size_t i = 0; i < levers.size(); ++i) {
                // The shares add up to 1, so the levers together yield the whole factor. For a
                // factor of 2^12, a lever with share 0.5 and exponent 2 scales its entries by 2^3
                // and contributes 2^6.
                const long double scale =
                    std::exp2(log2Factor * (weights[i] / total) / levers[i].exponent);
                for (const Member field : levers[i].fields)
                    moved.*field = static_cast<float>(moved.*field * scale);
            }
            // Leaves before an infinite entry reaches the reference; the check after the loop then
            // rejects this attempt.
            if (!finite(moved))
                break;
            reached = reference::referenceCalculation(moved);
        }
        // An overflow in the aimed step counts as a hit, although it stores no value, because
        // targets at the overflow edge may lie beyond it. A fault in another step leads to a new
        // attempt.
        const bool stepReached = reached.stores.size() > index ||
                                 (reached.fault == Fault::overflow && reached.faultStep == step);
        if (finite(moved) && stepReached) {
            in = moved;
            return;
        }
    }
}

ConverterInputs wideRange(Random& random) {
    ConverterInputs in = realistic(random);
    for (const InputQuantity& quantity : kInputQuantities) {
        // Replaces about half the entries, so the others still have ordinary sizes and some
        // designs get through the calculation.
        if (random.chance(0.5))
            in.*quantity.member = random.chance(0.05) ? 0.0f : anyFinite(random);
    }
    return in;
}

ConverterInputs notANumber(Random& random) {
    ConverterInputs in = realistic(random);
    const int where = random.below(3); // first root, second root, both
    if (where != 1) {
        // Each case turns the sign of what the first root is taken of, starting from an example
        // with ordinary positive entries.
        switch (random.below(4)) {
        case 0:
            in.supplyVoltage = static_cast<float>(2.0 * in.saturationVoltage * random.unit());
            break;
        case 1:
            in.currentGain = -in.currentGain;
            break;
        case 2:
            in.efficiencyPercent = -in.efficiencyPercent;
            break;
        default:
            in.loadCurrent = -in.loadCurrent;
            break;
        }
    }
    if (where != 0) {
        // The same for the second root. When both are chosen, the second may receive the first
        // one's NaN instead of a negative number.
        switch (random.below(4)) {
        case 0:
            in.corePermeability = -in.corePermeability;
            break;
        case 1:
            std::swap(in.coreOuterDiameter, in.coreInnerDiameter);
            break;
        case 2:
            in.coreHeight = -in.coreHeight;
            break;
        default:
            in.givenFrequency = -in.givenFrequency;
            break;
        }
    }
    // Sets a zero among entries used after the first root. With a NaN already there, a zero
    // frequency still finishes, whereas zero base winding turns divide by zero. The zero may also
    // replace an entry negated above.
    if (random.chance(0.5)) {
        constexpr std::array<Member, 9> later{
            &I::givenFrequency,     &I::baseWindingTurns, &I::primaryTurns,
            &I::baseEmitterVoltage, &I::corePermeability, &I::coreHeight,
            &I::coreMaxInduction,   &I::coreFillFactor,   &I::baseEmitterResistance};
        in.*later[static_cast<std::size_t>(random.below(later.size()))] =
            random.chance(0.5) ? 0.0f : -0.0f;
    }
    return in;
}

ConverterInputs design(DesignFamily family, Random& random) {
    switch (family) {
    case DesignFamily::realistic:
        return realistic(random);
    case DesignFamily::specialValues: {
        ConverterInputs in = realistic(random);
        specialise(in, random);
        return in;
    }
    case DesignFamily::wideRange:
        return wideRange(random);
    case DesignFamily::nearThresholds: {
        ConverterInputs in = realistic(random);
        aimAtThreshold(in, random);
        return in;
    }
    case DesignFamily::notANumber:
        return notANumber(random);
    }
    // Reached only for a value that is none of the enumerators. Without a default in the switch,
    // compilers can warn when a new family is not handled.
    return realistic(random);
}

} // namespace

ConverterInputs generateDesign(DesignFamily family, std::uint64_t seed, std::uint64_t index) {
    // The multiplier is odd, so multiplication modulo 2^64 maps different indices to different
    // numbers, and one seed gives each index its own starting state.
    Random random(seed ^ (index * 0xD1B54A32D192ED03));
    ConverterInputs in = design(family, random);
    // An entry beyond the single range never reaches the calculation: storing
    // it faults in the caller.
    for (const InputQuantity& field : kInputQuantities) {
        // Infinity becomes the largest finite single of the same sign.
        if (std::isinf(in.*field.member))
            in.*field.member = std::copysign(std::numeric_limits<float>::max(), in.*field.member);
    }
    return in;
}

} // namespace vantrel::test
