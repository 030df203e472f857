// Any two extended numbers through the integer-arithmetic format and through
// the x87 unit: the same bits for every operation, conversion and comparison.
// The bytes give the two operands' fields; encodings the format does not use
// (an integer bit that disagrees with the exponent) are skipped.

#include "arith/PortableExtended.h"
#include "arith/X87Environment.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Fields {
    std::uint16_t signExponent;
    std::uint64_t significand;
};

// The integer bit must be set for every exponent field but zero, where it must be clear:
// 3FFF:8000000000000000 (1.0) passes, 3FFF:4000000000000000 is skipped.
bool validEncoding(Fields f) {
    const int field = f.signExponent & 0x7FFF;
    const bool integerBit = (f.significand >> 63) != 0;
    return field == 0x7FFF ? integerBit : integerBit == (field != 0);
}

// An x87 value fills ten bytes, the significand first and the sign and exponent from byte 8; the
// rest of the long double is padding.
long double unit(Fields f) {
    long double value = 0.0L;
    std::memcpy(&value, &f.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &f.signExponent, 2);
    return value;
}

// Compares fields, not values: == would take -0 for +0 and would never match a NaN with itself.
bool same(vantrel::PortableExtended got, long double expected) {
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;
    std::memcpy(&significand, &expected, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&expected) + 8, 2);
    return got.signExponent() == signExponent && got.significand() == significand;
}

[[noreturn]] void fail(const char* what, Fields a, Fields b) {
    std::fprintf(stderr, "%s differs for %04X:%016llX and %04X:%016llX\n", what, a.signExponent,
                 static_cast<unsigned long long>(a.significand), b.signExponent,
                 static_cast<unsigned long long>(b.significand));
    std::abort();
}

Fields take(const std::uint8_t* data) {
    Fields f{};
    std::memcpy(&f.significand, data, 8);
    std::memcpy(&f.signExponent, data + 8, 2);
    return f;
}

} // namespace

// Each operand takes ten bytes; whatever follows the first twenty is ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 20)
        return 0;
    const Fields a = take(data);
    const Fields b = take(data + 10);
    if (!validEncoding(a) || !validEncoding(b))
        return 0;
    using vantrel::PortableExtended;
    const PortableExtended p = PortableExtended::fromFields(a.signExponent, a.significand);
    const PortableExtended q = PortableExtended::fromFields(b.signExponent, b.significand);
    // Must come before the arithmetic below: under a shorter precision setting the x87 unit would
    // round to fewer bits, and the results would differ.
    const vantrel::ExtendedPrecisionScope precision;
    const vantrel::X87FlagsGuard flags;
    // Volatile makes each expression below load its operands afresh, so the compiler can't fold
    // the arithmetic or move the loads ahead of the control word's.
    volatile long double x = unit(a);
    volatile long double y = unit(b);

    if (!same(p + q, x + y))
        fail("sum", a, b);
    if (!same(p - q, x - y))
        fail("difference", a, b);
    if (!same(p * q, x * y))
        fail("product", a, b);
    if (!same(p / q, x / y))
        fail("quotient", a, b);
    // With a NaN operand all three comparisons must be false on both sides.
    if ((p == q) != (x == y) || (p < q) != (x < y) || (p > q) != (x > y))
        fail("comparison", a, b);
    // Bit patterns again, so that the zero's sign and the NaN's payload count after narrowing too.
    if (std::bit_cast<std::uint32_t>(static_cast<float>(p)) !=
            std::bit_cast<std::uint32_t>(static_cast<float>(x)) ||
        std::bit_cast<std::uint64_t>(static_cast<double>(p)) !=
            std::bit_cast<std::uint64_t>(static_cast<double>(x)))
        fail("conversion", a, b);
    // The root takes a double, so the second operand is narrowed first. The test !(d < 0) leaves
    // out negative numbers but lets -0 and NaN through.
    const double d = static_cast<double>(y);
    if (!(d < 0) && !same(PortableExtended::sqrt(d), __builtin_sqrtl(static_cast<long double>(d))))
        fail("square root", a, b);
    return 0;
}
