/*
 * Recomputes the converter's results in emulated x87 arithmetic, as bit patterns. Machine supplies
 * the operations, rounded to 64 bits, and store(), which rounds a step's value to single, appends
 * its bits to the outcome and hands back the stored value for later steps. calculate() runs the
 * numbered steps in order; a division by zero or a single overflow throws Stop, which
 * referenceCalculation() turns into the fault and its step. A negative square-root argument is
 * only reported, and the calculation goes on with a NaN.
 */
#include "tests/support/reference/ReferenceCalculation.h"

#include "tests/support/reference/BinaryFormat.h"

#include <bit>
#include <cstdio>
#include <stdexcept>

namespace vantrel::reference {
namespace {

using test::Fault;
using test::Outcome;

// Thrown by divide() and store() to end the calculation; the stores and domain reports made before
// it stay in the outcome.
struct Stop {
    Fault fault;
    int step;
};

// The square root's answer to a negative argument, a positive quiet NaN.
constexpr std::uint64_t kRootNaN = 0x7FF8002000000000;

// A NaN keeps its sign, its all-ones exponent and the top 23 bits of its
// fraction when it is stored in single precision.
constexpr std::uint32_t singleOfDoubleNaN(std::uint64_t bits) {
    // Bits 29 to 51 are the top 23 of the double's 52 fraction bits. For kRootNaN they are
    // 0x400100, which with the exponent bits makes 0x7FC00100.
    return static_cast<std::uint32_t>(bits >> 63) << 31 | 0x7F800000u |
           static_cast<std::uint32_t>(bits >> 29 & 0x7FFFFF);
}
static_assert(singleOfDoubleNaN(kRootNaN) == 0x7FC00100);

// Only the square root makes NaNs here, and every operation hands its NaN
// operand on unchanged, so every NaN in the calculation is kRootNaN's.
void setRootNaN(mpfr_ptr x) {
    mpfr_set_nan(x);
    mpfr_setsign(x, x, static_cast<int>(kRootNaN >> 63), MPFR_RNDN);
}

// Keeps a reference to the outcome, which must outlive it. Its operations return new 64-bit
// numbers and need the extended exponent range in force, because mpfr_subnormalize works from the
// current minimum exponent.
class Machine {
public:
    explicit Machine(Outcome& outcome) : outcome_(outcome) {}

    Number single(float value) const {
        Number x(kExtended.precision);
        mpfr_set_flt(x.get(), value, MPFR_RNDN); // exact
        return x;
    }

    Number integer(unsigned long value) const {
        Number x(kExtended.precision);
        mpfr_set_ui(x.get(), value, MPFR_RNDN); // exact
        return x;
    }

    // The double nearest to a decimal, used in extended precision as it is.
    Number decimal(const char* text) const {
        // Going through 53 bits keeps the double's own error: 0.1 enters the 64-bit arithmetic as
        // the nearest double, not as the nearest extended number.
        Number asDouble(kDouble.precision);
        mpfr_set_str(asDouble.get(), text, 10, MPFR_RNDN); // correctly rounded
        Number x(kExtended.precision);
        mpfr_set(x.get(), asDouble.get(), MPFR_RNDN);
        return x;
    }

    Number multiply(const Number& a, const Number& b) const { return operate(a, b, mpfr_mul); }
    Number add(const Number& a, const Number& b) const { return operate(a, b, mpfr_add); }
    Number subtract(const Number& a, const Number& b) const { return operate(a, b, mpfr_sub); }

    Number divide(const Number& dividend, const Number& divisor, int step) const {
        // A zero divisor is settled before MPFR sees it, since MPFR would return an infinity or
        // NaN and carry on. 5 / 0 stops with divisionByZero and 0 / 0 with invalidOperation, but a
        // NaN dividend passes through without a fault.
        if (mpfr_zero_p(divisor.get())) {
            if (mpfr_nan_p(dividend.get()))
                return copy(dividend);
            throw Stop{mpfr_zero_p(dividend.get()) ? Fault::invalidOperation
                                                   : Fault::divisionByZero,
                       step};
        }
        return operate(dividend, divisor, mpfr_div);
    }

    // The square root: its argument rounded to double, the root in extended.
    Number root(const Number& x, int step) {
        Number asDouble(kDouble.precision);
        // With finite inputs the quotients of steps 3 and 9 stay far inside the double range, so
        // this throw marks an error in the model and not a fault of the calculation.
        if (!roundToFormat(asDouble.get(), x.get(), kDouble))
            throw std::logic_error("square-root argument beyond the double range");
        Number result(kExtended.precision);
        // Zero is tested before the sign, so the root of -0 is -0 and raises no domain report. An
        // argument too small for a double also arrives here as zero.
        if (mpfr_zero_p(asDouble.get())) {
            mpfr_set(result.get(), asDouble.get(), MPFR_RNDN);
        } else if (!mpfr_signbit(asDouble.get())) {
            // The NaNs made here are positive, so one from an earlier root takes this branch and
            // is not reported a second time.
            if (mpfr_nan_p(asDouble.get())) {
                setRootNaN(result.get());
            } else {
                const int ternary = mpfr_sqrt(result.get(), asDouble.get(), MPFR_RNDN);
                mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
            }
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "%s: %s error", "sqrt", "DOMAIN");
            // Only recorded, not thrown: the steps that follow still run and store NaN bits.
            outcome_.domainReports.push_back({step, text});
            setRootNaN(result.get());
        }
        return result;
    }

    // Rounds a step's value to single and records the stored bits; the
    // returned value is the stored single, exactly.
    Number store(const Number& x, int step) {
        Number stored(kSingle.precision);
        std::uint32_t bits = 0;
        if (mpfr_nan_p(x.get())) {
            setRootNaN(stored.get());
            // The bits come from the constant because an MPFR NaN has no payload to read them
            // from.
            bits = singleOfDoubleNaN(kRootNaN);
        } else {
            // The throw comes before the push, so a step that overflows leaves no entry in stores.
            if (!roundToFormat(stored.get(), x.get(), kSingle))
                throw Stop{Fault::overflow, step};
            bits = singleBits(stored.get());
        }
        outcome_.stores.push_back(bits);
        // Later steps continue from the 24-bit value, so the extra bits of the extended result are
        // lost here on purpose.
        return copy(stored);
    }

private:
    using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

    static Number copy(const Number& x) {
        Number result(kExtended.precision);
        // Exact, since no source has more than 64 bits; only a NaN's sign needs separate care.
        mpfr_set(result.get(), x.get(), MPFR_RNDN);
        if (mpfr_nan_p(x.get()))
            mpfr_setsign(result.get(), result.get(), mpfr_signbit(x.get()), MPFR_RNDN);
        return result;
    }

    // A NaN operand is returned as it is, the left one first; otherwise the exact result is
    // rounded once to 64 bits, with the ternary value guarding against a second rounding of
    // subnormals.
    static Number operate(const Number& a, const Number& b, Operation operation) {
        if (mpfr_nan_p(a.get()))
            return copy(a);
        if (mpfr_nan_p(b.get()))
            return copy(b);
        Number result(kExtended.precision);
        const int ternary = operation(result.get(), a.get(), b.get(), MPFR_RNDN);
        mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
        if (mpfr_inf_p(result.get()))
            throw std::logic_error("extended range left, impossible with single operands");
        return result;
    }

    Outcome& outcome_;
};

// Each nested call rounds, so regrouping a formula can change the stored bits even where the
// algebra is the same. The step number passed to divide(), root() and store() is the one a fault
// or domain report will name. As an example of step 2, a power of 4, a supply of 12, a saturation
// voltage of 1 and 80 percent efficiency give 8 / (10 * 0.8), about 1.
void calculate(const ConverterInputs& in, Machine& m, Outcome& outcome) {
    const Number two = m.integer(2);
    const Number four = m.integer(4);
    const Number half = m.decimal("0.5"); // exact
    const Number hundredth = m.decimal("0.01");
    const Number tenth = m.decimal("0.1");
    const Number pi = m.decimal("3.14159265358");

    // 1
    const Number loadPower =
        m.store(m.multiply(m.single(in.loadCurrent), m.single(in.loadVoltage)), 1);
    // 2
    const Number peakCollectorCurrent =
        m.store(m.divide(m.multiply(two, loadPower),
                         m.multiply(m.subtract(m.single(in.supplyVoltage),
                                               m.multiply(two, m.single(in.saturationVoltage))),
                                    m.multiply(m.single(in.efficiencyPercent), hundredth)),
                         2),
                2);
    // 3
    const Number minBaseCurrent = m.store(
        m.multiply(m.root(m.divide(peakCollectorCurrent, m.single(in.currentGain), 3), 3), half),
        3);
    // 4
    const Number turnsRatio =
        m.store(m.divide(m.single(in.primaryTurns), m.single(in.baseWindingTurns), 4), 4);
    // 5
    const Number primaryInductance = m.store(
        m.multiply(m.divide(m.multiply(m.multiply(turnsRatio, turnsRatio),
                                       m.single(in.baseEmitterVoltage)),
                            m.multiply(m.multiply(m.multiply(four, m.single(in.givenFrequency)),
                                                  m.integer(1000)),
                                       minBaseCurrent),
                            5),
                   m.integer(1000000)),
        5);
    // 6
    const Number meanDiameter = m.store(
        m.multiply(m.add(m.single(in.coreOuterDiameter), m.single(in.coreInnerDiameter)), half), 6);
    // 7
    const Number meanPathLength = m.store(m.multiply(m.multiply(pi, meanDiameter), tenth), 7);
    // 8
    const Number coreCrossSection =
        m.store(m.multiply(m.multiply(m.subtract(m.single(in.coreOuterDiameter),
                                                 m.single(in.coreInnerDiameter)),
                                      half),
                           m.single(in.coreHeight)),
                8);
    // 9
    const Number computedPrimaryTurns = m.store(
        m.root(m.divide(m.multiply(m.multiply(primaryInductance, meanPathLength), hundredth),
                        m.multiply(m.single(in.corePermeability), coreCrossSection), 9),
               9),
        9);
    // 10
    const Number resistorR1 =
        m.store(m.multiply(m.multiply(m.multiply(m.integer(70), turnsRatio), turnsRatio),
                           m.single(in.baseEmitterResistance)),
                10);
    // 11
    const Number primaryVoltage =
        m.store(m.multiply(turnsRatio, m.single(in.baseEmitterVoltage)), 11);
    // 12 copies the input's bits; 13
    const Number tv2Winding2Voltage =
        m.store(m.add(m.multiply(resistorR1, minBaseCurrent), primaryVoltage), 13);
    // 14
    m.store(
        m.divide(m.multiply(primaryVoltage, m.integer(10000)),
                 m.multiply(m.multiply(m.multiply(m.multiply(m.multiply(four, computedPrimaryTurns),
                                                             m.single(in.coreMaxInduction)),
                                                  coreCrossSection),
                                       m.single(in.coreFillFactor)),
                            tenth),
                 14),
        14);

    // Indexes follow the order of the store() calls, so adding or removing one shifts all later
    // entries. Steps 1 to 11 fill s[0] to s[10]; step 12 stores nothing, which puts step 13 in
    // s[11] and step 14 in s[12].
    const auto& s = outcome.stores;
    // The turns ratio in s[3] and the mean diameter in s[5] are intermediate values and are left
    // out.
    outcome.results = {
        s[0],  s[1], s[2], s[4],  s[6],
        s[7],  s[8], s[9], s[10], std::bit_cast<std::uint32_t>(in.baseEmitterVoltage),
        s[11], s[12]};
}

} // namespace

Outcome referenceCalculation(const ConverterInputs& inputs) {
    Outcome outcome;
    Machine machine(outcome);
    // Stands outside the try block so that the range covers the whole calculation; its destructor
    // restores the caller's range even when an exception leaves the function.
    const ExponentRange range(kExtended);
    try {
        calculate(inputs, machine, outcome);
    } catch (const Stop& stop) {
        // With zero base winding turns and non-zero primary turns, step 4 stops with
        // divisionByZero: faultStep is 4, stores holds three entries and results is never
        // assigned. A std::logic_error is not caught here and reaches the caller.
        outcome.fault = stop.fault;
        outcome.faultStep = stop.step;
    }
    return outcome;
}

} // namespace vantrel::reference
