/*
 * Checks the digit generator and the result texts against a separate reference model, value by
 * value. The tests feed values to a Comparison, which runs both sides, counts every difference and
 * reports the first few, and each such test then expects a count of zero. The values come from
 * random bit patterns, from constructed rounding ties and from the neighbourhoods of boundaries.
 * The last test works without Comparison: it calls the buffer-writing form directly and also
 * watches the memory behind the buffer.
 */
#include "numtext/ResultRule.h"

#include "numtext/SignificantDigits.h"
#include "tests/support/ExtendedBits.h"
#include "tests/support/Seeds.h"
#include "tests/support/reference/ResultRuleReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Compares the 18 digits and every label text of one value; counts and
// reports mismatches.
class Comparison {
public:
    // One value can add up to five mismatches, one for its digits and four for its texts, yet
    // counts once in values_. So the mismatches can outnumber the values.
    void check(Extended value) {
        // Zero, infinities and NaNs have no significant digits to compare; they go through the
        // text comparison alone.
        if (!isNaN(value) && !isInf(value) && value != 0) {
            const SignificantDigits got = significantDigits(value);
            const reference::Digits expected = reference::significantDigits(value);
            const std::string digits = std::to_string(got.digits);
            if (digits != expected.digits || got.exponent != expected.exponent)
                fail(value, "digits " + digits + " X=" + std::to_string(got.exponent),
                     expected.digits + " X=" + std::to_string(expected.exponent));
        }
        for (const int decimals : {0, 2})
            for (const char separator : {'.', ','}) {
                const std::string got = formatResultText(value, decimals, separator);
                const std::string expected = reference::resultRule(value, decimals, separator);
                if (got != expected)
                    fail(value,
                         got + " (" + std::to_string(decimals) + " decimals, '" + separator + "')",
                         expected);
            }
        ++values_;
    }

    void checkSingle(float value) { check(value); }

    long values() const { return values_; }
    long mismatches() const { return mismatches_; }

    // Prints the totals when the test's scope ends, so a passing run also shows how much it
    // covered.
    ~Comparison() {
        std::cout << values_ << " values compared, " << mismatches_ << " mismatches\n";
    }

private:
    void fail(Extended value, const std::string& got, const std::string& expected) {
        // Counting goes on past the twentieth report, so the total stays right while the log stays
        // short. The bits identify the value; the double beside them may be rounded.
        if (++mismatches_ <= 20)
            ADD_FAILURE() << test::extendedBits(value) << " (" << static_cast<double>(value)
                          << "): " << got << ", reference " << expected;
    }

    long values_ = 0;
    long mismatches_ = 0;
};

float singleFromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// The single and its neighbours a few units in the last place either side.
void checkAround(Comparison& comparison, float value, int spread) {
    // Adjacent bit patterns are adjacent singles: 1.0f is 0x3F800000, and one step down is
    // 0x3F7FFFFF. A negative step cast to unsigned wraps and so subtracts. Steps past the largest
    // single reach infinity and then NaNs.
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (int step = -spread; step <= spread; ++step)
        comparison.checkSingle(singleFromBits(bits + static_cast<std::uint32_t>(step)));
}

TEST(AgainstReference, SinglesFromRandomBits) {
    std::mt19937_64 random(test::testSeed());
    Comparison comparison;
    // Uniform bits spread the values evenly over the exponents, and bring in subnormals,
    // infinities and NaNs too.
    for (int i = 0; i < 700000; ++i)
        comparison.checkSingle(singleFromBits(static_cast<std::uint32_t>(random())));
    EXPECT_EQ(comparison.mismatches(), 0);
}

// Exact halves: odd * 2^-s ends in 5 after s decimals, so the half-up step at
// 7 digits and the ties-to-even step at 18 digits both meet exact ties. With
// odd * 5^s of 19 digits the tie falls on the eighteenth digit.
TEST(AgainstReference, SinglesWithExactHalves) {
    std::mt19937_64 random(test::testSeed());
    Comparison comparison;
    int eighteenDigitTies = 0;
    for (int i = 0; i < 200000; ++i) {
        int shift = 0;
        std::uint64_t odd = 0;
        if (i % 2) {
            shift = static_cast<int>(random() % 48);
            odd = (random() % (1u << 24)) | 1u;
        } else {
            // odd * 2^-s has the digits of odd * 5^s, since it equals odd * 5^s / 10^s. The bounds
            // below keep that product from 10^18 to 10^19 - 1, which is 19 digits, and keep odd
            // within the 24 bits a single holds exactly.
            shift = 16 + static_cast<int>(random() % 11);
            std::uint64_t power = 1;
            for (int k = 0; k < shift; ++k)
                power *= 5;
            const std::uint64_t low = 1000000000000000000ull / power + 1;
            const std::uint64_t high =
                std::min<std::uint64_t>((10000000000000000000ull - 1) / power, (1u << 24) - 1);
            odd = (low + random() % (high - low + 1)) | 1u;
            // Setting the low bit can step over the bound. At shift 26 the range is 1 to 6: a draw
            // of 6 becomes 7 and is brought back to 5, and 5 * 5^26 = 7450580596923828125 has 19
            // digits ending in 5.
            if (odd > high)
                odd -= 2;
        }
        const float value = std::ldexp(static_cast<float>(odd), -shift);
        // Two passes of each sign in turn, so both branches above get both signs.
        comparison.checkSingle(i % 4 < 2 ? value : -value);
        const std::string exact = reference::exactDigits(value);
        eighteenDigitTies += exact.size() == 19 && exact.back() == '5';
    }
    EXPECT_EQ(comparison.mismatches(), 0);
    // Guards the test itself: with no ties among the values, zero mismatches would prove little.
    // Half of the 200000 passes aim at such a tie.
    EXPECT_GT(eighteenDigitTies, 50000);
}

TEST(AgainstReference, SinglesAtBoundaries) {
    Comparison comparison;
    // The range runs from the smallest subnormal singles to the largest finite ones. At k = 38 the
    // products with 5 and 9.9999995 overflow to infinity, whose neighbours are the largest singles
    // and NaNs.
    for (int k = -45; k <= 38; ++k) {
        checkAround(comparison, std::pow(10.0f, static_cast<float>(k)), 40);
        checkAround(comparison, 5.0f * std::pow(10.0f, static_cast<float>(k)), 40);
        checkAround(comparison, 9.9999995f * std::pow(10.0f, static_cast<float>(k)), 40);
    }
    // From 2^23 on singles are whole numbers, so 9999999.5f is stored as 10000000.
    for (const float value : {10000000.0f, 9999999.0f, 9999999.5f, 0.005f, 0.5f, 0.05f, 0.0005f,
                              99.995f, 2.675f, 1.005f, 1234567.5f, 999999.95f})
        checkAround(comparison, value, 2000);
    checkAround(comparison, std::numeric_limits<float>::max(), 2000);
    checkAround(comparison, std::numeric_limits<float>::min(), 2000);
    // Both zeros and the smallest subnormals of either sign.
    for (std::uint32_t bits = 0; bits < 20000; ++bits) {
        comparison.checkSingle(singleFromBits(bits));
        comparison.checkSingle(singleFromBits(bits | 0x80000000u));
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

// Extended numbers that are no single take the general exact path.
TEST(AgainstReference, ExtendedFromRandomBits) {
    std::mt19937_64 random(test::testSeed());
    Comparison comparison;
    for (int i = 0; i < 100000; ++i) {
        // The extended format stores its leading bit, and a normal number must have it set.
        const std::uint64_t significand = random() | (1ull << 63);
        // The remainder stops at 0x7FFE, leaving out the exponent of infinities and NaNs.
        const std::uint16_t exponent = static_cast<std::uint16_t>(random() % 0x7FFF);
        // Exponent 0 marks a subnormal, whose leading bit must be clear; the shift moves the set
        // bit down one place.
        comparison.check(extendedFromParts(
            {(random() & 1) != 0, exponent, exponent == 0 ? significand >> 1 : significand}));
        // Near the places where label texts change: 10^k for small k.
        const int k = static_cast<int>(random() % 30) - 10;
        const Extended near = std::pow(10.0L, static_cast<long double>(k)) *
                              (1.0L + static_cast<long double>(random() % 2001 - 1000) * 0x1p-63L);
        comparison.check(near);
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

// Every count of decimals the buffer form takes, for values at the ends of
// its texts: the model's text, and nothing written past the room it asks for.
TEST(AgainstReference, WrittenTextsStayInTheirRoom) {
    const std::vector<Extended> values = {extendedMax(),
                                          -extendedMax(),
                                          std::numeric_limits<float>::max(),
                                          -std::numeric_limits<float>::max(),
                                          9999999.5f,
                                          -9999999.4f,
                                          1234567.5f,
                                          -0.006f,
                                          0.0049f,
                                          1e-20f,
                                          -extendedDenormMin(),
                                          extendedMinNormal(),
                                          Extended(1) / 3,
                                          -0.0f,
                                          std::numeric_limits<float>::infinity(),
                                          -std::numeric_limits<float>::infinity(),
                                          std::numeric_limits<float>::quiet_NaN(),
                                          -1e17f,
                                          5e16f,
                                          3e17f,
                                          1e18f,
                                          9.3e-10f};
    constexpr std::size_t kGuard = 16;
    int mismatches = 0;
    for (const Extended value : values) {
        for (int decimals = 0; decimals <= kMaxWrittenDecimals; ++decimals) {
            const std::string expected = reference::resultRule(value, decimals, ',');
            // Filled afresh for each text, so marks overwritten in one pass cannot affect the
            // next.
            std::array<char, kResultTextCapacity + kGuard> room;
            room.fill('#');
            char* end = writeResultText(value, decimals, ',', room.data());
            // The text is taken by the returned end, not by a terminator.
            const std::string got(room.data(), static_cast<std::size_t>(end - room.data()));
            // The marks begin right after the promised capacity, so an overrun into these 16 bytes
            // fails the case even when the text itself is right.
            const bool guardKept = std::all_of(room.begin() + kResultTextCapacity, room.end(),
                                               [](char c) { return c == '#'; });
            if ((got != expected || !guardKept) && ++mismatches <= 20)
                ADD_FAILURE() << test::extendedBits(value) << ", " << decimals
                              << " decimals: " << got << ", reference " << expected
                              << (guardKept ? "" : ", written past its room");
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace vantrel
