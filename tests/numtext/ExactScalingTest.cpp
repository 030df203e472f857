#include "numtext/ExactScaling.h"

#include "calc/FloatEnvironment.h"
#include "tests/support/ExtendedBits.h"
#include "tests/support/Seeds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace vantrel {
namespace {

using test::extendedBits;

// 10^k, exact in extended precision for k <= 27.
long double exactPowerOfTen(int k) {
    long double power = 1.0L;
    for (int i = 0; i < k; ++i)
        power *= 10.0L;
    return power;
}

// What the x87 unit gives for the one rounded operation.
long double onTheUnit(std::uint64_t integer, int scale) {
    const ExtendedPrecisionScope precision;
    volatile long double number = static_cast<long double>(static_cast<std::int64_t>(integer));
    const long double factor = exactPowerOfTen(scale < 0 ? -scale : scale);
    return scale < 0 ? number / factor : number * factor;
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
        EXPECT_EQ(extendedBits(scaleExactly(0, scale)), extendedBits(0.0L));
}

} // namespace
} // namespace vantrel
