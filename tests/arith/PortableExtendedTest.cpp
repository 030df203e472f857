// The integer-arithmetic extended format against the x87 unit itself,
// operation by operation and bit for bit, on random operands aimed at every
// part of the range: subnormals, both ends, cancellation, ties, NaN and
// infinities.

#include "arith/PortableExtended.h"
#include "arith/X87Environment.h"
#include "tests/support/ExtendedBits.h"
#include "tests/support/Seeds.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <utility>

namespace vantrel {
namespace {

using test::ExtendedBits;

// Gives the same bit patterns to the x87 unit and to PortableExtended and compares the bits that
// come back. Operands draws the patterns, unitValue and portable load them into the two formats,
// and unitBits and bitsOf read the results out again. The random tests count every mismatch but
// print only the first ten, and pass only when the count is zero. Two fixed tests follow, for ties
// that random operands rarely hit and for pairs of NaNs. Tests whose results depend on rounding
// hold an ExtendedPrecisionScope while the unit works.
long double unitValue(ExtendedBits bits) {
    long double value = 0.0L;
    std::memcpy(&value, &bits.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &bits.signExponent, 2);
    return value;
}

// The number takes ten bytes of a long double and the rest is padding with no fixed content, so
// the two fields are copied out instead of comparing the whole object.
ExtendedBits unitBits(long double value) {
    ExtendedBits bits{};
    std::memcpy(&bits.significand, &value, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    return bits;
}

PortableExtended portable(ExtendedBits bits) {
    return PortableExtended::fromFields(bits.signExponent, bits.significand);
}

ExtendedBits bitsOf(PortableExtended x) {
    return {x.signExponent(), x.significand()};
}

// Draws everything from one generator, so the seed settles the whole sequence of operands and a
// failing run can be repeated from it.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    // Of ten equal chances, two go to the whole exponent range, two to exponents within 70 of that
    // of 1.0, and one each to the bottom, the top, widened singles, widened doubles, short
    // significands and special values.
    ExtendedBits any() {
        switch (pick(0, 9)) {
        case 0:
        case 1:
            return withField(static_cast<std::uint16_t>(pick(0, 0x7FFE)));
        case 2:
        case 3:
            return withField(static_cast<std::uint16_t>(16383 + pick(0, 140) - 70));
        case 4:
            return withField(static_cast<std::uint16_t>(pick(0, 3)));
        case 5:
            return withField(static_cast<std::uint16_t>(0x7FFE - pick(0, 3)));
        case 6:
            // A widened single has its low 40 significand bits clear, and a widened double its low
            // 11, so these operands are exact in the narrower formats.
            return unitBits(std::bit_cast<float>(static_cast<std::uint32_t>(random_())));
        case 7:
            return unitBits(std::bit_cast<double>(random_()));
        case 8: {
            // Few significant bits, so that sums and products tie.
            ExtendedBits bits = withField(static_cast<std::uint16_t>(16383 + pick(0, 20) - 10));
            // A shift of 40 leaves the top 24 bits and a shift of 63 leaves only the integer bit.
            bits.significand &= ~std::uint64_t{0} << pick(40, 63);
            bits.significand |= std::uint64_t{1} << 63;
            return bits;
        }
        default:
            return special();
        }
    }

    // A second operand that makes the result land near an edge of the
    // range, or cancel against the first.
    ExtendedBits partner(ExtendedBits a, char operation) {
        // The sign is masked off, so the exponent sums below work on the field alone.
        const int field = a.signExponent & 0x7FFF;
        const int offset = static_cast<int>(pick(0, 8)) - 4;
        int target = field;
        switch (pick(0, 3)) {
        case 0:
            return any();
        case 1: // near the subnormals
            // A product's field is about the sum of both fields less 16383, and a quotient's the
            // difference plus 16383. These targets therefore put the result within about four of
            // field 0. For sums and differences the partner only stays close to the first
            // operand's exponent.
            target = operation == '*'   ? 16383 - field + offset
                     : operation == '/' ? field + 16383 + offset
                                        : field + offset;
            break;
        case 2: // near overflow
            // The same sums solved for a result near 0x7FFE, the largest finite exponent field, so
            // that rounding and carries can tip it into infinity.
            target = operation == '*'   ? 0x7FFE + 16383 - field + offset
                     : operation == '/' ? field - 0x7FFE + 16383 + offset
                                        : field + offset;
            break;
        default: { // close to the first: cancellation in sums, ties elsewhere
            ExtendedBits b = a;
            // Adds -3 to 3. The subtraction is unsigned and wraps, so a pick of 1 adds 2^64 - 2,
            // which takes 2 away.
            b.significand += pick(0, 6) - 3;
            if (pick(0, 1) == 1)
                b.signExponent ^= 0x8000;
            // Only the encodings the format has: the integer bit set exactly
            // for the normal exponents.
            const bool integerBit = (b.significand >> 63) != 0;
            // A small step can cross the integer bit: 0x8000000000000000 less 1 loses it while the
            // field still says normal. Such a pair is replaced by a fresh operand, and so is any
            // partner of an infinity or NaN.
            if (field == 0x7FFF || integerBit != (field != 0))
                return any();
            return b;
        }
        }
        // The wanted exponent may not exist: a factor with field 20000 would need a partner near
        // 16383 - 20000 = -3617 to reach the subnormals.
        if (target < 0 || target > 0x7FFE)
            return any();
        return withField(static_cast<std::uint16_t>(target));
    }

private:
    std::uint64_t pick(std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(random_);
    }

    // Keeps to valid encodings. Field 0 gets a shift of at least one, which clears the integer bit
    // and gives a subnormal or zero, and other fields have the bit set. Callers must not pass
    // 0x7FFF, which would give an infinity or NaN pattern.
    ExtendedBits withField(std::uint16_t field) {
        std::uint64_t significand = random_();
        if (field == 0)
            significand >>= pick(1, 63);
        else
            significand |= std::uint64_t{1} << 63;
        const auto sign = static_cast<std::uint16_t>(pick(0, 1) << 15);
        return {static_cast<std::uint16_t>(sign | field), significand};
    }

    // With either sign: zero, infinity, a quiet NaN with random payload, the largest finite
    // number, the smallest normal and the smallest subnormal.
    ExtendedBits special() {
        const auto sign = static_cast<std::uint16_t>(pick(0, 1) << 15);
        switch (pick(0, 5)) {
        case 0:
            return {sign, 0};
        case 1:
            return {static_cast<std::uint16_t>(sign | 0x7FFF), std::uint64_t{1} << 63};
        case 2:
            // The top two bits are set, so the NaN is a quiet one. The random part fills the other
            // 62.
            return {static_cast<std::uint16_t>(sign | 0x7FFF),
                    0xC000000000000000 | (random_() >> 2)};
        case 3:
            return {static_cast<std::uint16_t>(sign | 0x7FFE), ~std::uint64_t{0}};
        case 4:
            return {static_cast<std::uint16_t>(sign | 1), std::uint64_t{1} << 63};
        default:
            return {sign, 1};
        }
    }

    std::mt19937_64 random_;
};

std::string operandsText(ExtendedBits a, ExtendedBits b) {
    return test::toString(a) + " and " + test::toString(b);
}

// The arithmetic test draws a new pair for each of its four operations, so it makes 1,600,000
// comparisons.
constexpr int kPairs = 400000;

TEST(PortableExtended, ArithmeticMatchesTheUnit) {
    Operands operands(test::testSeed());
    const ExtendedPrecisionScope unit;
    int mismatches = 0;
    for (int i = 0; i < kPairs; ++i) {
        for (const char operation : {'+', '-', '*', '/'}) {
            const ExtendedBits a = operands.any();
            const ExtendedBits b = operands.partner(a, operation);
            volatile long double x = unitValue(a);
            volatile long double y = unitValue(b);
            long double expected = 0.0L;
            PortableExtended got;
            switch (operation) {
            case '+':
                expected = x + y;
                got = portable(a) + portable(b);
                break;
            case '-':
                expected = x - y;
                got = portable(a) - portable(b);
                break;
            case '*':
                expected = x * y;
                got = portable(a) * portable(b);
                break;
            default:
                expected = x / y;
                got = portable(a) / portable(b);
                break;
            }
            // Bits are compared, so the sign of a zero and the payload of a NaN must agree too.
            // The counter goes up on each mismatch, also after the messages stop.
            if (bitsOf(got) != unitBits(expected) && ++mismatches <= 10)
                ADD_FAILURE() << operandsText(a, b) << " '" << operation
                              << "': " << test::toString(bitsOf(got)) << ", the unit "
                              << test::toString(unitBits(expected));
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(PortableExtended, ComparisonsMatchTheUnit) {
    Operands operands(test::testSeed());
    int mismatches = 0;
    for (int i = 0; i < kPairs; ++i) {
        const ExtendedBits a = operands.any();
        // Asking for a partner for '-' brings many near neighbours, and at times the first operand
        // itself, so equality is tested as well.
        const ExtendedBits b = operands.partner(a, '-');
        const long double x = unitValue(a);
        const long double y = unitValue(b);
        const PortableExtended p = portable(a);
        const PortableExtended q = portable(b);
        // With a NaN all five comparisons must be false. An operator written as the negation of
        // another, such as <= as not >, would fail here.
        const bool same = (p == q) == (x == y) && (p < q) == (x < y) && (p > q) == (x > y) &&
                          (p <= q) == (x <= y) && (p >= q) == (x >= y);
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << operandsText(a, b);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(PortableExtended, ConversionsMatchTheUnit) {
    Operands operands(test::testSeed());
    const ExtendedPrecisionScope unit;
    int mismatches = 0;
    // All the conversions share one counter, and so one limit of ten messages.
    const auto check = [&mismatches](bool same, const std::string& what) {
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << what;
    };
    for (int i = 0; i < kPairs; ++i) {
        const ExtendedBits a = operands.any();
        const volatile long double x = unitValue(a);
        const PortableExtended p = portable(a);
        check(std::bit_cast<std::uint32_t>(static_cast<float>(p)) ==
                  std::bit_cast<std::uint32_t>(static_cast<float>(x)),
              "to single: " + test::toString(a));
        check(std::bit_cast<std::uint64_t>(static_cast<double>(p)) ==
                  std::bit_cast<std::uint64_t>(static_cast<double>(x)),
              "to double: " + test::toString(a));

        // The low half of the significand serves as a random single of any kind, infinities and
        // NaNs included.
        const auto single = static_cast<std::uint32_t>(a.significand);
        const volatile float f = std::bit_cast<float>(single);
        check(bitsOf(PortableExtended(f)) == unitBits(static_cast<long double>(f)),
              "from single " + std::to_string(single));
        // The integer bit lands on the double's sign, so normal operands give negative doubles.
        // The root further down therefore works on the absolute value.
        const volatile double d = std::bit_cast<double>(a.significand);
        check(bitsOf(PortableExtended(d)) == unitBits(static_cast<long double>(d)),
              "from double " + std::to_string(a.significand));
        // Finite operands must come back bit for bit, while infinities and NaNs are let through
        // here.
        check(bitsOf(PortableExtended(static_cast<long double>(x))) == a ||
                  (a.signExponent & 0x7FFF) == 0x7FFF,
              "from long double " + test::toString(a));

        // The root of a positive double, of every size.
        const double positive = std::abs(d);
        if (!std::isnan(positive))
            check(bitsOf(PortableExtended::sqrt(positive)) ==
                      unitBits(__builtin_sqrtl(static_cast<long double>(positive))),
                  "square root of " + std::to_string(a.significand));
        // The same 64 bits read as a signed integer. Each such value fits the 64-bit significand,
        // so the expected conversion is exact.
        const auto integer = static_cast<long>(a.significand);
        check(bitsOf(PortableExtended(integer)) == unitBits(static_cast<long double>(integer)),
              "from integer " + std::to_string(integer));
    }
    EXPECT_EQ(mismatches, 0);
}

// Conversions at the ties of the targets' subnormals, which random operands
// hardly ever hit exactly: half the smallest subnormal rounds to zero, one and
// a half of it to two, each to the even neighbour.
enum class Target { Single, Double };

struct NarrowingRow {
    const char* name;
    ExtendedBits value;
    Target target;
    // For a single only the low 32 bits are used.
    std::uint64_t nearest; // bits of the nearest number of the target format
    friend void PrintTo(const NarrowingRow& row, std::ostream* out) { *out << row.name; }
};

class NarrowingTie : public ::testing::TestWithParam<NarrowingRow> {};

// The unit is held to the same expected bits as the class, so a wrong row in the table shows up as
// a failure of both.
TEST_P(NarrowingTie, RoundsToEvenLikeTheUnit) {
    const NarrowingRow& row = GetParam();
    const ExtendedPrecisionScope unit;
    const volatile long double x = unitValue(row.value);
    const PortableExtended p = portable(row.value);
    if (row.target == Target::Single) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(p)), row.nearest);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(x)), row.nearest) << "the unit";
    } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(p)), row.nearest);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(x)), row.nearest) << "the unit";
    }
}

// Field 0x3F69 is 16233, and 16233 - 16383 = -150, half of the smallest single 2^-149. The tie
// goes to the even 0 and keeps its sign. One more bit at the end of the significand passes the tie
// and gives 1. With 0x3F6A and C000000000000000 the value is 1.5 times 2^-149, halfway between 1
// and 2, and 2 is even.
INSTANTIATE_TEST_SUITE_P(
    Subnormals, NarrowingTie,
    ::testing::Values(
        // 2^-150 and 2^-1075
        NarrowingRow{"HalfTheSmallestSingle", {0x3F69, 0x8000000000000000}, Target::Single, 0},
        NarrowingRow{
            "MinusHalfTheSmallestSingle", {0xBF69, 0x8000000000000000}, Target::Single, 0x80000000},
        NarrowingRow{
            "JustAboveHalfTheSmallestSingle", {0x3F69, 0x8000000000000001}, Target::Single, 1},
        NarrowingRow{
            "ThreeHalvesOfTheSmallestSingle", {0x3F6A, 0xC000000000000000}, Target::Single, 2},
        NarrowingRow{"HalfTheSmallestDouble", {0x3BCC, 0x8000000000000000}, Target::Double, 0},
        NarrowingRow{"MinusHalfTheSmallestDouble",
                     {0xBBCC, 0x8000000000000000},
                     Target::Double,
                     0x8000000000000000},
        NarrowingRow{
            "JustAboveHalfTheSmallestDouble", {0x3BCC, 0x8000000000000001}, Target::Double, 1},
        NarrowingRow{
            "ThreeHalvesOfTheSmallestDouble", {0x3BCD, 0xC000000000000000}, Target::Double, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Found by the fuzz target: of two NaNs with the same significand the unit
// hands on the positive one, in either order.
TEST(PortableExtended, TwoNaNsOfEqualSignificandGiveThePositiveOne) {
    const ExtendedPrecisionScope unit;
    for (const std::uint64_t significand : {~std::uint64_t{0}, std::uint64_t{0xC000000000000001}}) {
        const ExtendedBits negative{0xFFFF, significand};
        const ExtendedBits positive{0x7FFF, significand};
        for (const auto& [a, b] : {std::pair{negative, positive}, std::pair{positive, negative}}) {
            // The operands are known when the test is compiled, and volatile makes the unit do the
            // operation at run time.
            volatile long double x = unitValue(a);
            volatile long double y = unitValue(b);
            EXPECT_EQ(bitsOf(portable(a) + portable(b)), unitBits(x + y)) << operandsText(a, b);
            EXPECT_EQ(bitsOf(portable(a) * portable(b)), unitBits(x * y)) << operandsText(a, b);
            EXPECT_EQ(bitsOf(portable(a) / portable(b)), unitBits(x / y)) << operandsText(a, b);
            EXPECT_EQ(bitsOf(portable(a) - portable(b)), unitBits(x - y)) << operandsText(a, b);
            // Names the expected NaN outright, where the lines above only ask that both sides
            // agree.
            EXPECT_EQ(bitsOf(portable(a) + portable(b)), positive);
        }
    }
}

} // namespace
} // namespace vantrel
