/*
 * Turns floating-point numbers into the shortest text that reads back to them, and text back into
 * doubles. In the fallback, write sends zero, infinity and NaN out early, gets digits and a
 * decimal exponent from shortestDigits on exact Big numbers, lays out the shorter of fixed and
 * scientific form, and copies it to the buffer. Reading scans the accepted grammar by hand and
 * leaves the rounding to strtod. The fallback is compiled in every build; the functions after it
 * choose between it and the standard library by __cpp_lib_to_chars.
 */
#include "sweep/FloatText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace vantrel::sweep {

namespace fallback {

namespace {

// A whole number of up to 1,280 bits, enough for a double's exact value
// scaled by a power of ten: the few operations the digit generation needs.
class Big {
public:
    // The value sits in 32-bit words, lowest first, and size_ counts the words up to the highest
    // nonzero one, so zero has size 0. isZero and compare rely on that.
    explicit Big(std::uint64_t value = 0) {
        words_[0] = static_cast<std::uint32_t>(value);
        words_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = words_[1] ? 2 : words_[0] ? 1 : 0;
    }

    // The factor must not be zero, which would leave zero words counted in size_. The largest
    // product plus carry, (2^32 - 1)^2 + 2^32 - 1, still fits in 64 bits.
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int k = 0; k < size_; ++k) {
            const std::uint64_t product = std::uint64_t{words_[k]} * factor + carry;
            words_[k] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry)
            words_[size_++] = static_cast<std::uint32_t>(carry);
    }

    // Takes exponents of 0 or more. 10^9 is the largest power of ten that fits a 32-bit factor, so
    // 10^20 is reached as 10^9, 10^9 and 100.
    void multiplyByPowerOfTen(int exponent) {
        static constexpr std::uint32_t kPowers[] = {1,      10,      100,      1000,     10000,
                                                    100000, 1000000, 10000000, 100000000};
        for (; exponent >= 9; exponent -= 9)
            multiply(1000000000);
        if (exponent > 0)
            multiply(kPowers[exponent]);
    }

    void shiftLeft(int bits) {
        // A zero must keep size 0; moving whole words would otherwise count zero words.
        if (size_ == 0)
            return;
        const int whole = bits / 32;
        const int part = bits % 32;
        // With part at 0 the carry would be shifted by 32 bits, which is undefined for a 32-bit
        // word.
        if (part) {
            std::uint32_t carry = 0;
            for (int k = 0; k < size_; ++k) {
                const std::uint32_t word = words_[k];
                words_[k] = (word << part) | carry;
                carry = word >> (32 - part);
            }
            if (carry)
                words_[size_++] = carry;
        }
        if (whole) {
            // Moves from the top down so that no word is overwritten before it has been copied up.
            for (int k = size_ - 1; k >= 0; --k)
                words_[k + whole] = words_[k];
            for (int k = 0; k < whole; ++k)
                words_[k] = 0;
            size_ += whole;
        }
    }

    void add(const Big& other) {
        const int size = size_ > other.size_ ? size_ : other.size_;
        std::uint64_t carry = 0;
        for (int k = 0; k < size; ++k) {
            const std::uint64_t total = std::uint64_t{k < size_ ? words_[k] : 0u} +
                                        (k < other.size_ ? other.words_[k] : 0u) + carry;
            words_[k] = static_cast<std::uint32_t>(total);
            carry = total >> 32;
        }
        size_ = size;
        if (carry)
            words_[size_++] = static_cast<std::uint32_t>(carry);
    }

    // *this -= other, where other <= *this.
    void subtract(const Big& other) {
        std::uint64_t borrow = 0;
        for (int k = 0; k < size_; ++k) {
            // taken can reach 2^32, when a word of all ones meets a borrow, hence the 64 bits.
            const std::uint64_t taken = (k < other.size_ ? other.words_[k] : 0u) + borrow;
            borrow = words_[k] < taken ? 1 : 0;
            words_[k] =
                static_cast<std::uint32_t>(std::uint64_t{words_[k]} + (borrow << 32) - taken);
        }
        // Drops leading zero words, since compare decides by size first.
        while (size_ > 0 && words_[size_ - 1] == 0)
            --size_;
    }

    // Divides by `divisor`; returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (int k = size_ - 1; k >= 0; --k) {
            // Long division from the top word: rest stays below divisor, so each quotient fits in
            // 32 bits.
            const std::uint64_t part = (rest << 32) | words_[k];
            words_[k] = static_cast<std::uint32_t>(part / divisor);
            rest = part % divisor;
        }
        while (size_ > 0 && words_[size_ - 1] == 0)
            --size_;
        return static_cast<std::uint32_t>(rest);
    }

    bool isZero() const { return size_ == 0; }

    friend int compare(const Big& a, const Big& b) {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (int k = a.size_ - 1; k >= 0; --k) {
            if (a.words_[k] != b.words_[k])
                return a.words_[k] < b.words_[k] ? -1 : 1;
        }
        return 0;
    }

    friend Big sum(Big a, const Big& b) {
        a.add(b);
        return a;
    }

private:
    std::uint32_t words_[40] = {};
    int size_ = 0;
};

// `value` (positive, finite) as a whole mantissa times two to `exponent`.
template <class T> std::uint64_t mantissaOf(T value, int& exponent) {
    constexpr int precision = std::numeric_limits<T>::digits;
    constexpr int least = std::numeric_limits<T>::min_exponent - precision;
    // frexp gives a fraction in [0.5, 1), so scaling by 2^precision makes a whole number without
    // rounding. The double 1.0 becomes mantissa 2^52 with exponent -52.
    const T fraction = std::frexp(value, &exponent);
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, precision));
    exponent -= precision;
    if (exponent < least) { // subnormal: exact, the low bits are zero
        // The smallest double, 2^-1074, arrives as 2^52 with exponent -1126; shifting by 52 gives
        // 1 with exponent -1074.
        mantissa >>= least - exponent;
        exponent = least;
    }
    return mantissa;
}

// The shortest digits that read back to `value` (positive, finite), the
// nearer of two where there are two, halves to even; the first digit is at
// 10^exponent. The free-format digit generation of Steele, White, Burger
// and Dybvig, on exact whole numbers.
template <class T> int shortestDigits(T value, char* digits, int& exponent) {
    constexpr int precision = std::numeric_limits<T>::digits;
    constexpr int least = std::numeric_limits<T>::min_exponent - precision;
    int binary = 0;
    const std::uint64_t mantissa = mantissaOf(value, binary);
    // A value that reads back includes the ends of its interval when even.
    const bool even = mantissa % 2 == 0;
    // At a power of two the next value below is nearer than the one above.
    const bool lowerCloser = mantissa == (std::uint64_t{1} << (precision - 1)) && binary > least;
    // value = r / s; its interval (r - minus, r + plus) / s.
    Big r(mantissa), s(1), plus(1), minus(1);
    // Everything is doubled so that half the gap to a neighbour is a whole number, and doubled
    // again when the gap below is half the gap above; plus is then twice minus.
    if (binary >= 0) {
        r.shiftLeft(binary + (lowerCloser ? 2 : 1));
        s = Big(lowerCloser ? 4 : 2);
        plus.shiftLeft(binary + (lowerCloser ? 1 : 0));
        minus.shiftLeft(binary);
    } else {
        r.shiftLeft(lowerCloser ? 2 : 1);
        s.shiftLeft(-binary + (lowerCloser ? 2 : 1));
        if (lowerCloser)
            plus = Big(2);
    }
    // An estimate of the decimal position that the two loops below correct, the first when it is
    // too low, the second when it is too high. For 1.0 it gives 0, and since r + plus reaches s
    // the first loop makes it 1.
    int k = static_cast<int>(std::ceil(std::log10(static_cast<double>(value)) - 1e-10));
    if (k >= 0) {
        s.multiplyByPowerOfTen(k);
    } else {
        r.multiplyByPowerOfTen(-k);
        plus.multiplyByPowerOfTen(-k);
        minus.multiplyByPowerOfTen(-k);
    }
    const auto reaches = [even](int order) { return even ? order >= 0 : order > 0; };
    // 1/10 <= (r + plus) / s < 1, so that each digit comes from times ten.
    while (reaches(compare(sum(r, plus), s))) {
        s.multiply(10);
        ++k;
    }
    for (;;) {
        Big tenfold = sum(r, plus);
        tenfold.multiply(10);
        if (reaches(compare(tenfold, s)))
            break;
        r.multiply(10);
        plus.multiply(10);
        minus.multiply(10);
        --k;
    }
    int count = 0;
    for (;;) {
        r.multiply(10);
        plus.multiply(10);
        minus.multiply(10);
        int digit = 0;
        while (compare(r, s) >= 0) {
            r.subtract(s);
            ++digit;
        }
        // stopLow means that the digits so far, cut off here, already read back to value; stopHigh
        // means that they do with the last digit raised by one.
        const int low = compare(r, minus);
        const bool stopLow = even ? low <= 0 : low < 0;
        const bool stopHigh = reaches(compare(sum(r, plus), s));
        if (stopLow && stopHigh) {
            // Both candidates read back, so twice the remainder against s picks the nearer. The
            // smallest double is about 4.94e-324: digit 4 leaves 0.94, over half, and the result
            // is 5 at 10^-324.
            Big twice = r;
            twice.shiftLeft(1);
            const int half = compare(twice, s);
            if (half > 0 || (half == 0 && digit % 2 == 1))
                ++digit;
        } else if (stopHigh) {
            // This cannot turn 9 into 10: r + plus did not reach s before this digit, so a digit
            // of 9 cannot meet stopHigh.
            ++digit;
        }
        digits[count++] = static_cast<char>('0' + digit);
        if (stopLow || stopHigh)
            break;
    }
    exponent = k - 1;
    return count;
}

// The exact decimal text of a whole `value` (positive, finite).
template <class T> std::string wholeText(T value) {
    int binary = 0;
    Big whole(mantissaOf(value, binary));
    if (binary >= 0)
        whole.shiftLeft(binary);
    // Dividing drops only zero bits: write calls this when the shortest digits end above the units
    // place, and such a value is whole.
    for (; binary < 0; ++binary)
        whole.divide(2);
    std::string reversed;
    do {
        // Takes nine digits at a time, lowest first. A part keeps its leading zeros while higher
        // parts remain: 10^10 gives nine zeros, then 0 and 1 from the top part, reversed to
        // 10000000000.
        std::uint32_t part = whole.divide(1000000000);
        for (int k = 0; k < 9 && (part || !whole.isZero()); ++k) {
            reversed += static_cast<char>('0' + part % 10);
            part /= 10;
        }
    } while (!whole.isZero());
    return std::string(reversed.rbegin(), reversed.rend());
}

// Writes no terminating null and drops what does not fit in the room; the returned pointer is the
// end of what was written.
char* copy(char* first, char* last, const char* text, std::size_t length) {
    const std::size_t room = static_cast<std::size_t>(last - first);
    if (length > room)
        length = room;
    std::memcpy(first, text, length);
    return first + length;
}

// inf, nan and zero as the library writes them, else nothing.
template <class T> const char* special(T value, bool scientific) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0)
        return std::signbit(value) ? (scientific ? "-0e+00" : "-0") : (scientific ? "0e+00" : "0");
    return nullptr;
}

// digits has no terminating null, so count sets the length. The exponent gets at least two digits:
// 15 with exponent 20 becomes 1.5e+20, and exponent -5 ends in e-05.
void appendScientific(const char* digits, int count, int exponent, std::string& out) {
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += tail;
}

template <class T> char* write(char* first, char* last, T value, bool scientific) {
    // These values have to leave here, since shortestDigits takes a logarithm.
    if (const char* text = special(value, scientific))
        return copy(first, last, text, std::strlen(text));
    const T magnitude = std::fabs(value);
    char digits[24];
    int exponent = 0;
    const int count = shortestDigits(magnitude, digits, exponent);
    std::string out = value < 0 ? "-" : "";
    // Both lengths leave out the sign, which adds one to either. A tie goes to fixed: 0.001 and
    // 1e-03 take 5 characters each, so 0.001 is written, while 0.0001 takes 6 and becomes 1e-04.
    const int scientificLength =
        count + (count > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
    const int fixedLength =
        exponent >= 0 ? (count <= exponent + 1 ? exponent + 1 : count + 1) : count + 1 - exponent;
    // 2^60 has the shortest digits 1152921504606847 and exponent 18: fixed needs 19 characters
    // against 21, so wholeText writes 1152921504606846976 instead of padding with zeros.
    if (scientific || fixedLength > scientificLength) {
        appendScientific(digits, count, exponent, out);
    } else if (exponent > count - 1) {
        // A whole number past the shortest digits is written exactly, as
        // printf writes it.
        out += wholeText(magnitude);
    } else if (exponent >= 0) {
        out.append(digits, static_cast<std::size_t>(exponent + 1));
        if (count > exponent + 1) {
            out += '.';
            out.append(digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<std::size_t>(count));
    }
    return copy(first, last, out.data(), out.size());
}

bool startsWithWord(const char* first, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < length)
        return false;
    for (std::size_t k = 0; k < length; ++k) {
        const char c = first[k];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[k])
            return false;
    }
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

char* toChars(char* first, char* last, double value) {
    return write(first, last, value, false);
}

// Stays in float all the way, since the gaps between floats decide the digits: 0.1f gives 0.1, but
// widened to double it would give 0.10000000149011612.
char* toChars(char* first, char* last, float value) {
    return write(first, last, value, false);
}

char* toCharsScientific(char* first, char* last, double value) {
    return write(first, last, value, true);
}

// Takes no leading space or plus sign, and leaves value alone on an error. The result points past
// the matched text, or at first when nothing matched.
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    const char* at = first;
    const bool negative = at < last && *at == '-';
    if (negative)
        ++at;
    if (startsWithWord(at, last, "inf")) {
        at += startsWithWord(at, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        return {at, std::errc()};
    }
    if (startsWithWord(at, last, "nan")) {
        at += 3;
        // An optional "(chars)" of letters, digits and underscores.
        const char* close = at;
        if (close < last && *close == '(') {
            ++close;
            while (close < last &&
                   (isDigit(*close) || *close == '_' || (*close >= 'a' && *close <= 'z') ||
                    (*close >= 'A' && *close <= 'Z')))
                ++close;
            if (close < last && *close == ')')
                at = close + 1;
        }
        value = negative ? -std::numeric_limits<double>::quiet_NaN()
                         : std::numeric_limits<double>::quiet_NaN();
        return {at, std::errc()};
    }
    bool digits = false;
    bool nonzero = false;
    for (; at < last && isDigit(*at); ++at) {
        digits = true;
        nonzero = nonzero || *at != '0';
    }
    if (at < last && *at == '.') {
        ++at;
        for (; at < last && isDigit(*at); ++at) {
            digits = true;
            nonzero = nonzero || *at != '0';
        }
    }
    if (!digits)
        return {first, std::errc::invalid_argument};
    if (at < last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent < last && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        // An e without digits after it is not part of the number: 1e+ reads as 1 and the end stays
        // at the e.
        if (exponent < last && isDigit(*exponent)) {
            while (exponent < last && isDigit(*exponent))
                ++exponent;
            at = exponent;
        }
    }
    // strtod needs a terminating null and knows more forms, such as hexadecimal, so it gets a copy
    // of just the matched text: of 0x10 that is 0.
    const std::string text(first, at);
    const double read = std::strtod(text.c_str(), nullptr);
    // 1e400 comes back infinite, and 1e-400 as zero although it has a nonzero digit; both report
    // out of range with the end past the number.
    if (std::isinf(read) || (read == 0 && nonzero))
        return {at, std::errc::result_out_of_range};
    value = read;
    return {at, std::errc()};
}

} // namespace fallback

#if defined(__cpp_lib_to_chars)

// Passes on just the end pointer, so callers must bring the room that the text needs.
char* toChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value).ptr;
}

char* toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value).ptr;
}

char* toCharsScientific(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::scientific).ptr;
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

char* toChars(char* first, char* last, double value) {
    return fallback::toChars(first, last, value);
}

char* toChars(char* first, char* last, float value) {
    return fallback::toChars(first, last, value);
}

char* toCharsScientific(char* first, char* last, double value) {
    return fallback::toCharsScientific(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return fallback::fromChars(first, last, value);
}

#endif

} // namespace vantrel::sweep
