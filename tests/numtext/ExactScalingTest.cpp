#include "numtext/ExactScaling.h"

#include "arith/FloatEnvironment.h"
#include "tests/support/ExtendedBits.h"
#include "tests/support/Seeds.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace vantrel
