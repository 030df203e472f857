#include "numtext/ExactScaling.h"

#include "arith/FloatEnvironment.h"
#include "tests/support/ExtendedBits.h"
#include "tests/support/Seeds.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace vantrel {
namespace {

using test::extendedBits;

// 10^k, exact in extended precision for k <= 27.
Extended exactPowerOfTen(int k) {
    Extended power = 1;
    for (int i = 0; i < k; ++i)
        power = power * 10;
    return power;
}

// What the extended arithmetic gives for the one rounded operation.
Extended onTheUnit(std::uint64_t integer, int scale) {
    const ExtendedArithmeticScope arithmetic;
    Extended number = static_cast<Extended>(static_cast<std::int64_t>(integer));
    keepInScope(number);
    const Extended factor = exactPowerOfTen(scale < 0 ? -scale : scale);
    Extended result = scale < 0 ? number / factor : number * factor;
    keepInScope(result);
    return result;
}

TEST(ExactScaling, MatchesTheUnitOnRandomIntegers) {
    std::mt19937_64 random(test::testSeed());
    int mismatches = 0;
    for (int i = 0; i < 1000000; ++i) {
        // Every length from 1 to 63 bits, and every exact scale.
        const std::uint64_t integer = (random() >> 1) >> (random() % 63);
        const int scale =
            static_cast<int>(random() % (2 * kExactScaleLimit + 1)) - kExactScaleLimit;
        const test::ExtendedBits got = extendedBits(scaleExactly(integer, scale));
        const test::ExtendedBits expected = extendedBits(onTheUnit(integer, scale));
        if (got != expected && ++mismatches <= 20)
            ADD_FAILURE() << integer << " scale " << scale << ": " << got << ", unit " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

// Integers whose quotient or product lies on or next to a tie at 64 bits.
TEST(ExactScaling, MatchesTheUnitNearTies) {
    int mismatches = 0;
    for (int scale = -kExactScaleLimit; scale <= kExactScaleLimit; ++scale) {
        for (const std::uint64_t base :
             {std::uint64_t{1}, std::uint64_t{3}, (std::uint64_t{1} << 62) - 1,
              std::uint64_t{1} << 62, (std::uint64_t{1} << 63) - 1,
              std::uint64_t{0x5555555555555555}, std::uint64_t{922337203685477580},
              std::uint64_t{1844674407370955161}}) {
            for (std::uint64_t delta = 0; delta < 64; ++delta) {
                const std::uint64_t integer = (base - delta) & ((std::uint64_t{1} << 63) - 1);
                if (integer == 0)
                    continue;
                const test::ExtendedBits got = extendedBits(scaleExactly(integer, scale));
                const test::ExtendedBits expected = extendedBits(onTheUnit(integer, scale));
                if (got != expected && ++mismatches <= 20)
                    ADD_FAILURE() << integer << " scale " << scale << ": " << got << ", unit "
                                  << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ExactScaling, ZeroIsPositiveZeroAtAnyScale) {
    for (const int scale : {-27, -1, 0, 1, 27})
        EXPECT_EQ(extendedBits(scaleExactly(0, scale)), extendedBits(Extended(0)));
}

// The unit's quotient stored as a single: a rounding to 64 bits, then one to
// 24, each to nearest even.
std::uint32_t storedOnTheUnit(std::uint32_t integer, int k, bool negative) {
    const float stored = storeSingle(integer == 0 ? Extended(0) : onTheUnit(integer, -k));
    return std::bit_cast<std::uint32_t>(negative ? -stored : stored);
}

TEST(QuotientToSingle, MatchesTheUnitStoredOnRandomIntegers) {
    std::mt19937_64 random(test::testSeed());
    int mismatches = 0;
    for (int i = 0; i < 1000000; ++i) {
        const auto integer = static_cast<std::uint32_t>(random() >> (32 + random() % 32));
        const int k = static_cast<int>(random() % (kExactScaleLimit + 1));
        const bool negative = (random() & 1) != 0;
        const auto got = std::bit_cast<std::uint32_t>(singleOfQuotient(integer, k, negative));
        const std::uint32_t expected = storedOnTheUnit(integer, k, negative);
        if (got != expected && ++mismatches <= 20)
            ADD_FAILURE() << integer << " / 10^" << k << ": " << std::hex << got << ", unit "
                          << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

// Integers of 25 bits are ties at 24 (to even: down from an even last bit, up
// from an odd one); their neighbours, and those of powers of two, round at
// once. Over 5^k the 64-bit step comes first, and its carry may make a tie.
TEST(QuotientToSingle, MatchesTheUnitStoredOnTiesAndPowersOfTwo) {
    int mismatches = 0;
    for (int k = 0; k <= kExactScaleLimit; ++k) {
        for (const std::uint32_t base :
             {std::uint32_t{1} << 24, (std::uint32_t{1} << 24) + 4096, std::uint32_t{1} << 25,
              std::uint32_t{1} << 31, std::uint32_t{0xFFFFFFFF}, std::uint32_t{99999999},
              std::uint32_t{78125}, std::uint32_t{390625}}) {
            for (std::uint32_t delta = 0; delta < 4096; ++delta) {
                const std::uint32_t integer = base - delta;
                const auto got = std::bit_cast<std::uint32_t>(singleOfQuotient(integer, k, false));
                const std::uint32_t expected = storedOnTheUnit(integer, k, false);
                if (got != expected && ++mismatches <= 20)
                    ADD_FAILURE() << integer << " / 10^" << k << ": " << std::hex << got
                                  << ", unit " << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(QuotientToSingle, ZeroKeepsItsSign) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(singleOfQuotient(0, 3, false)), 0x00000000u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(singleOfQuotient(0, 0, true)), 0x80000000u);
}

} // namespace
} // namespace vantrel
