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

// A decimal of `count` digits: digits × 10^(exponent - count + 1), the
// first digit at 10^exponent.
struct Decimal {
    std::uint64_t digits;
    int count;
    int exponent;
};

std::uint64_t powerOfTen(int count) {
    std::uint64_t power = 1;
    while (count-- > 0)
        power *= 10;
    return power;
}

template <class T> bool readsBack(const Decimal& decimal, T value) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.digits),
                  decimal.exponent - decimal.count + 1);
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr) == value;
    else
        return std::strtod(text, nullptr) == value;
}

// The next decimal of as many digits above (step 1) or below (-1).
Decimal neighbour(Decimal decimal, int step) {
    if (step > 0 && ++decimal.digits == powerOfTen(decimal.count)) {
        decimal.digits /= 10;
        ++decimal.exponent;
    } else if (step < 0 && decimal.digits-- == powerOfTen(decimal.count - 1)) {
        decimal.digits = powerOfTen(decimal.count) - 1;
        --decimal.exponent;
    }
    return decimal;
}

// printf's exactly rounded decimal of `count` digits nearest to `value`.
template <class T> Decimal nearestOf(T value, int count) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    Decimal nearest{0, count, 0};
    const char* at = text;
    for (; *at != 'e'; ++at) {
        if (*at != '.')
            nearest.digits = nearest.digits * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    nearest.exponent = std::atoi(at + 1);
    return nearest;
}

// The shortest decimal that reads back to `value` (positive, finite), the
// nearest of them where there are two: printf's exactly rounded digits at
// each length, or the decimal beside them on the other side of `value`.
//
// A decimal of at most digits10 digits that reads back is the one printf
// rounds to at digits10 digits (trailing zeros aside): the type's step is
// finer than that many digits. So one rounding tells whether the shortest
// has at most digits10 digits, and gives it; only longer ones are searched.
// Subnormal numbers have coarser steps: searched from one digit on.
template <class T> Decimal shortest(T value) {
    constexpr int most = std::numeric_limits<T>::max_digits10;
    constexpr int sure = std::numeric_limits<T>::digits10;
    const bool normal = value >= std::numeric_limits<T>::min();
    Decimal found{};
    bool within = false;
    if (normal) {
        found = nearestOf(value, sure);
        within = readsBack(found, value);
    }
    for (int count = normal ? sure + 1 : 1; !within && count <= most; ++count) {
        const Decimal nearest = nearestOf(value, count);
        found = nearest;
        if (readsBack(nearest, value))
            break;
        const Decimal below = neighbour(nearest, -1);
        const Decimal above = neighbour(nearest, 1);
        if (readsBack(below, value)) {
            found = below;
            break;
        }
        if (readsBack(above, value)) {
            found = above;
            break;
        }
    }
    while (found.count > 1 && found.digits % 10 == 0) {
        found.digits /= 10;
        --found.count;
    }
    return found;
}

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
    if (const char* text = special(value, scientific))
        return copy(first, last, text, std::strlen(text));
    const T magnitude = std::fabs(value);
    const Decimal decimal = shortest(magnitude);
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(decimal.digits));
    const int count = decimal.count;
    const int exponent = decimal.exponent;
    std::string out = value < 0 ? "-" : "";
    const int scientificLength =
        count + (count > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
    const int fixedLength =
        exponent >= 0 ? (count <= exponent + 1 ? exponent + 1 : count + 1) : count + 1 - exponent;
    if (scientific || fixedLength > scientificLength) {
        appendScientific(digits, count, exponent, out);
    } else if (exponent > count - 1) {
        // A whole number past the shortest digits is written exactly, as
        // printf writes it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        out += whole;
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

char* toChars(char* first, char* last, float value) {
    return write(first, last, value, false);
}

char* toCharsScientific(char* first, char* last, double value) {
    return write(first, last, value, true);
}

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
        if (exponent < last && isDigit(*exponent)) {
            while (exponent < last && isDigit(*exponent))
                ++exponent;
            at = exponent;
        }
    }
    const std::string text(first, at);
    const double read = std::strtod(text.c_str(), nullptr);
    if (std::isinf(read) || (read == 0 && nonzero))
        return {at, std::errc::result_out_of_range};
    value = read;
    return {at, std::errc()};
}

} // namespace fallback

#if defined(__cpp_lib_to_chars)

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
