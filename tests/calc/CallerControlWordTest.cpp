// The calculation brings its own x87 control word and hands the caller's back,
// whatever precision and rounding the caller left, also when it faults; the
// same for the SSE control register, which some single-precision steps use.

#include "arith/MathErrors.h"
#include "arith/X87Environment.h"
#include "calc/CalculateConverter.h"
#include "tests/support/ExampleDesigns.h"
#include "tests/support/ExtendedBits.h"

#include "tests/support/ObservedCalculation.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cstdint>
#include <string>

namespace vantrel::test {
namespace {

// Leaves the caller's control word in force for one test, then restores the
// one the test started with.
class CallerControlWord : public ::testing::TestWithParam<std::uint16_t> {
protected:
    void SetUp() override {
        original_ = x87ControlWord();
        loadX87ControlWord(GetParam());
    }
    void TearDown() override { loadX87ControlWord(original_); }

private:
    std::uint16_t original_ = 0;
};

std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Example 2 hangs on extended precision and nearest rounding in several steps.
TEST_P(CallerControlWord, ResultsAreThoseOfExtendedPrecision) {
    // The caller's setting really is in force: it changes extended arithmetic.
    volatile long double three = 3.0L;
    ASSERT_NE(extendedBits(1.0L / three), (ExtendedBits{0x3FFD, 0xAAAAAAAAAAAAAAAB}));

    DomainErrorSteps domainErrors;
    const ConverterResults r = calculateConverter(kExample2, domainErrors);
    EXPECT_EQ(x87ControlWord(), GetParam());
    EXPECT_EQ(bits(r.peakCollectorCurrent), 0x3DBBFD92u);
    EXPECT_EQ(bits(r.minBaseCurrent), 0x3D20358Bu);
    EXPECT_EQ(bits(r.primaryInductance), 0x4522C00Eu);
    EXPECT_EQ(bits(r.meanPathLength), 0x4082B0B5u);
    EXPECT_EQ(bits(r.computedPrimaryTurns), 0x4249A431u);
    EXPECT_EQ(bits(r.resistorR1), 0x44C271C7u);
    EXPECT_EQ(bits(r.primaryVoltage), 0x406AAAABu);
    EXPECT_EQ(bits(r.tv2Winding2Voltage), 0x4281051Du);
    EXPECT_EQ(bits(r.computedFrequency), 0x40BF91B1u);
}

TEST_P(CallerControlWord, RestoredAfterFault) {
    DomainErrorSteps domainErrors;
    EXPECT_THROW(calculateConverter(ConverterInputs{}, domainErrors), EInvalidOp);
    EXPECT_EQ(x87ControlWord(), GetParam());
    ConverterInputs overflowing = kExample1;
    overflowing.loadCurrent = 1e20f;
    overflowing.loadVoltage = 1e20f;
    EXPECT_THROW(calculateConverter(overflowing, domainErrors), EOverflow);
    EXPECT_EQ(x87ControlWord(), GetParam());
}

// All conditions masked in each, so the test itself cannot trap.
INSTANTIATE_TEST_SUITE_P(Masked, CallerControlWord,
                         ::testing::Values(std::uint16_t{0x0A7F},  // 53-bit precision, round up
                                           std::uint16_t{0x007F},  // 24-bit precision, nearest
                                           std::uint16_t{0x0F7F}), // 64-bit precision, toward zero
                         [](const ::testing::TestParamInfo<std::uint16_t>& info) {
                             switch (info.param) {
                             case 0x0A7F:
                                 return std::string("DoublePrecisionRoundUp");
                             case 0x007F:
                                 return std::string("SinglePrecisionNearest");
                             default:
                                 return std::string("ExtendedTowardZero");
                             }
                         });

// Leaves the caller's SSE control in force for one test.
class CallerSseControl : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        original_ = _mm_getcsr();
        _mm_setcsr(GetParam());
    }
    void TearDown() override { _mm_setcsr(original_); }

    static unsigned controlBits() { return _mm_getcsr() & ~0x3Fu; }

private:
    unsigned original_ = 0;
};

ConverterInputs subnormalLoadPower() {
    ConverterInputs inputs = kExample1;
    inputs.loadCurrent = 1e-20f;
    inputs.loadVoltage = 1e-20f;
    return inputs;
}

TEST_P(CallerSseControl, ResultsAreThoseOfTheDefault) {
    const unsigned callers = GetParam();
    _mm_setcsr(0x1F80);
    const Outcome example2 = observeCalculation(kExample2);
    const Outcome tiny = observeCalculation(subnormalLoadPower());
    _mm_setcsr(callers);

    EXPECT_EQ(observeCalculation(kExample2), example2);
    EXPECT_EQ(controlBits(), callers);
    const Outcome tinyHere = observeCalculation(subnormalLoadPower());
    EXPECT_EQ(tinyHere, tiny);
    EXPECT_EQ(tinyHere.results[resultIndex(&ConverterResults::loadPower)],
              0x000116C2u); // 1e-20 squared, subnormal
    EXPECT_EQ(controlBits(), callers);
}

INSTANTIATE_TEST_SUITE_P(Masked, CallerSseControl,
                         ::testing::Values(0x5F80u,  // round up
                                           0x7F80u,  // toward zero
                                           0x9FC0u), // flush to zero, denormals are zero
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             switch (info.param) {
                             case 0x5F80u:
                                 return std::string("RoundUp");
                             case 0x7F80u:
                                 return std::string("TowardZero");
                             default:
                                 return std::string("FlushToZero");
                             }
                         });

} // namespace
} // namespace vantrel::test
