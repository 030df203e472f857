// The fallback number texts, which the page's WebAssembly build uses for
// want of the library's, against the library's own: the same bytes for every
// double and single tried, and the same reading of every text.

#include "sweep/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vantrel::sweep {
namespace {

// to_chars without a format gives the shortest text that reads back to the same value of type T,
// so the type matters: 0.1f gives 0.1, but widened to double it would give 0.10000000149011612. It
// writes no terminating zero, hence the string from the buffer's start to the returned pointer.
// The longest such text of a double has 24 characters, well within 64.
template <class T> std::string libraryText(T value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The fallback returns the end of the text directly, where the library wraps it in a result.
template <class T> std::string fallbackText(T value) {
    char text[64];
    return std::string(text, fallback::toChars(text, text + sizeof text, value));
}

// The same shortest digits, but with an exponent whatever the size: 2.5 gives 2.5e+00. This tries
// the scientific layout on values that libraryText writes in fixed form.
std::string libraryScientific(double value) {
    char text[64];
    return std::string(
        text, std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr);
}

std::string fallbackScientific(double value) {
    char text[64];
    return std::string(text, fallback::toCharsScientific(text, text + sizeof text, value));
}

// The places where the shortest digits are hardest: powers of two (a gap
// narrower below than above), whole numbers past 2^53 written exactly, the
// change from fixed to scientific, subnormals, the ends of the range.
std::vector<double> edgeDoubles() {
    std::vector<double> values{0.0,
                               -0.0,
                               1.0,
                               0.1,
                               0.3,
                               2.5,
                               1e4,
                               1e5,
                               123456,
                               1e-3,
                               1e-4,
                               1e15,
                               1e16,
                               1e21,
                               1e22,
                               1e23,
                               5e-324,
                               2.2250738585072014e-308,
                               1.7976931348623157e308,
                               9007199254740993.0,
                               123456789012345680.0,
                               1.2345678901234568e+20,
                               -250.60992,
                               INFINITY,
                               -INFINITY};
    // From the smallest subnormal, 2^-1074, to the largest finite power of two, so each power of
    // two a double can hold is tried.
    for (int exponent = -1074; exponent <= 1023; ++exponent)
        values.push_back(std::ldexp(1.0, exponent));
    // Doubles one step apart can differ widely in length: 1 takes one digit, its lower neighbour
    // 0.9999999999999999 takes sixteen.
    for (int exponent = -30; exponent <= 30; ++exponent) {
        values.push_back(std::pow(10.0, exponent));
        values.push_back(std::nextafter(std::pow(10.0, exponent), 0.0));
        values.push_back(std::nextafter(std::pow(10.0, exponent), INFINITY));
    }
    return values;
}

TEST(FloatText, DoublesAsTheLibraryWritesThem) {
    std::vector<double> values = edgeDoubles();
    // The seed is fixed, so a failure comes back on the next run.
    std::mt19937_64 random(20261221);
    for (int k = 0; k < 200000; ++k) {
        // Random bits give each exponent the same chance, so huge and tiny values come up as often
        // as ordinary ones. They also give NaNs, which the loop below skips.
        values.push_back(std::bit_cast<double>(random()));
        // Short decimals, as tables hold them.
        values.push_back(static_cast<double>(random() % 100000000) /
                         std::pow(10.0, static_cast<int>(random() % 30) - 10));
    }
    int differing = 0;
    for (const double value : values) {
        if (std::isnan(value))
            continue;
        // Texts are compared, not values, so the sign of -0.0 counts as well.
        if (libraryText(value) != fallbackText(value) ||
            libraryScientific(value) != fallbackScientific(value)) {
            ADD_FAILURE() << libraryText(value) << " written as " << fallbackText(value) << ", "
                          << libraryScientific(value) << " as " << fallbackScientific(value);
            // ADD_FAILURE lets the test go on, so the count ends it after ten differing values
            // instead of filling the log.
            if (++differing == 10)
                return;
        }
    }
}

TEST(FloatText, SinglesAsTheLibraryWritesThem) {
    std::vector<float> values{0.0f,          -0.0f,           0.1f,        1e10f,
                              1e13f,         1.5e12f,         16777216.0f, 1e-45f,
                              3.4028235e38f, 123456790528.0f, 250.60992f,  -INFINITY};
    // Again each power of two, here from the smallest subnormal single, 2^-149.
    for (int exponent = -149; exponent <= 127; ++exponent)
        values.push_back(std::ldexp(1.0f, exponent));
    std::mt19937 random(20261221);
    // The generator's result type may be wider than 32 bits, while bit_cast needs both sizes
    // equal, hence the cast first.
    for (int k = 0; k < 300000; ++k)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    int differing = 0;
    for (const float value : values) {
        if (std::isnan(value))
            continue;
        if (libraryText(value) != fallbackText(value)) {
            ADD_FAILURE() << libraryText(value) << " written as " << fallbackText(value);
            if (++differing == 10)
                return;
        }
    }
}

// Both readers get the same text and must agree on where they stopped, on the error code and on
// the value, for texts that fail as well as for those that read.
TEST(FloatText, TextsReadAsTheLibraryReadsThem) {
    for (const std::string text : {"1",
                                   "-1",
                                   "+1",
                                   "  1",
                                   "1e",
                                   "1e+",
                                   "1e5x",
                                   "1.5",
                                   "-.5",
                                   ".",
                                   "-",
                                   ".e1",
                                   "1.e1",
                                   "0x10",
                                   "inf",
                                   "-inf",
                                   "Infinity",
                                   "infinit",
                                   "nan",
                                   "nan(123)",
                                   "nan(",
                                   "NaN",
                                   "1e400",
                                   "-1e400",
                                   "1e-400",
                                   "0e999",
                                   "1e-310",
                                   "1e-323",
                                   "4.9e-324",
                                   "2.4e-324",
                                   "0.000",
                                   "00012",
                                   "1,5",
                                   "e5",
                                   "",
                                   " ",
                                   "1_0",
                                   "2.2250738585072011e-308",
                                   "1.7976931348623159e308",
                                   "0.30000000000000004",
                                   "12345678901234567890123"}) {
        // from_chars leaves the value alone when it fails, so a start value that none of the texts
        // spells shows whether the fallback does the same: after 1e400 both must still hold -7.
        double library = -7;
        double ours = -7;
        const std::from_chars_result expected =
            std::from_chars(text.data(), text.data() + text.size(), library);
        const std::from_chars_result got =
            fallback::fromChars(text.data(), text.data() + text.size(), ours);
        // 1e5x stops after 3 characters, and 1e+ after 1, since an exponent without digits is no
        // part of the number.
        EXPECT_EQ(got.ptr - text.data(), expected.ptr - text.data()) << text;
        EXPECT_EQ(got.ec, expected.ec) << text;
        // The bits must match, so a reading one step off fails. NaNs can differ in sign and
        // payload, so for them being a NaN is enough.
        if (!std::isnan(library))
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(library))
                << text;
        else
            EXPECT_TRUE(std::isnan(ours)) << text;
    }
}

} // namespace
} // namespace vantrel::sweep
