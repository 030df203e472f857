#pragma once

// The binary formats of the program emulated in MPFR (x87 extended, double,
// single), and the roundings every computed, stored or converted value goes
// through.

#include "arith/Extended.h"

#include <mpfr.h>

#include <cstdint>
#include <string>

namespace vantrel::reference {

// Precision in bits and the exponent range in MPFR's convention
// (x = m * 2^e with 0.5 <= |m| < 1): the largest finite value is below
// 2^emax, the smallest subnormal is 2^(emin - 1).
struct BinaryFormat {
    mpfr_prec_t precision;
    mpfr_exp_t emin;
    mpfr_exp_t emax;
};

inline constexpr BinaryFormat kExtended{64, -16444, 16384}; // x87 80-bit
inline constexpr BinaryFormat kDouble{53, -1073, 1024};
inline constexpr BinaryFormat kSingle{24, -148, 128};

// One MPFR variable of a fixed precision; movable, not copyable.
class Number {
public:
    explicit Number(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    Number(Number&& other) noexcept : Number(mpfr_get_prec(other.value_)) {
        mpfr_swap(value_, other.value_);
    }
    Number& operator=(Number&&) = delete;
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    ~Number() { mpfr_clear(value_); }

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

private:
    mpfr_t value_;
};

// Installs a format's exponent range for the lifetime of the object.
class ExponentRange {
public:
    explicit ExponentRange(BinaryFormat format);
    ~ExponentRange();
    ExponentRange(const ExponentRange&) = delete;
    ExponentRange& operator=(const ExponentRange&) = delete;

private:
    mpfr_exp_t savedEmin_;
    mpfr_exp_t savedEmax_;
};

// Rounds x to nearest even in `format` into `to` (which has the format's
// precision), with gradual underflow; NaN and signed zeros are copied. Returns
// false when the magnitude rounds beyond the largest finite value (`to` is
// then infinite). x must lie in the exponent range in force; the format's own
// range is installed only while rounding.
bool roundToFormat(mpfr_ptr to, mpfr_srcptr x, BinaryFormat format);

// Rounds the exact result of an operation, whose ternary value is given, to
// the extended format as the x87 unit does with underflow masked: subnormal
// results keep only the bits the format has. Use inside
// ExponentRange(kExtended).
void roundToExtended(mpfr_ptr value, int ternary);

// The program's extended number, exactly, into `to` (at least 64 bits), and
// back from a value that has the extended format's precision and range;
// through the fields, so that no wider or narrower long double takes part.
void setExtended(mpfr_ptr to, Extended value);
Extended getExtended(mpfr_srcptr x);

// The first `count` significant decimal digits of |x|, rounded to nearest
// even, and X with 0.1 * 10^X <= the rounded digits < 10^X.
std::string decimalDigits(mpfr_srcptr x, std::size_t count, int& exponent);

// The bit pattern of a single-precision value held in `x` (24 bits, single
// range; NaN is not handled here).
std::uint32_t singleBits(mpfr_srcptr x);

} // namespace vantrel::reference
