#pragma once

// The usual entry text, read at once from one load and a few masks: in
// place wherever it is read, since it is the rule's hot path.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantrel {

// The usual entry: no spaces, an optional sign, then one to eight bytes of
// digits with at most one separator among them.
struct ShortEntry {
    bool negative = false;
    std::uint32_t integer = 0; // all its digits read as one integer, below 10^8
    int digits = 0;            // of both parts
    int fractionDigits = 0;
};

namespace detail {

// Up to eight bytes from `p` (n of them there), the first in the lowest
// byte, zeros past the end: overlapping loads, no loop.
[[gnu::always_inline]] inline std::uint64_t loadUpToEight(const char* p, std::size_t n) {
    const auto load = [](const char* from, auto word) {
        std::memcpy(&word, from, sizeof word);
        if constexpr (std::endian::native == std::endian::big)
            word = static_cast<decltype(word)>(__builtin_bswap64(word) >> (64 - 8 * sizeof word));
        return static_cast<std::uint64_t>(word);
    };
    if (n >= 8)
        return load(p, std::uint64_t{});
    if (n >= 4)
        return load(p, std::uint32_t{}) | load(p + n - 4, std::uint32_t{}) << (8 * (n - 4));
    if (n == 0)
        return 0;
    return static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) |
           static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << (8 * (n / 2)) |
           static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << (8 * (n - 1));
}

// The bytes of `word` less '0', and 0x80 in each byte that is no digit: a
// byte is one when that value is below 10, its high bit clear and its low
// seven bits plus 0x76 not reaching the high bit.
struct DigitBytes {
    std::uint64_t values;
    std::uint64_t notDigit;
};
[[gnu::always_inline]] inline DigitBytes digitBytes(std::uint64_t word) {
    const std::uint64_t values = word ^ 0x3030303030303030;
    return {values,
            (values | ((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676)) & 0x8080808080808080};
}

// The integer the first `length` (1 to 8) digit values spell: moved to the
// top bytes, then pairs, quads and the whole by three multiplications.
[[gnu::always_inline]] inline std::uint64_t valueOf(std::uint64_t values, std::size_t length) {
    std::uint64_t x = values << (8 * (8 - length));
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FF;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFF;
    return (x * 10000 + (x >> 32)) & 0xFFFFFFFF;
}

// The short form of a text that has it, as scanShortEntry reads it, and
// where its parts lie in the text.
struct ShortForm {
    ShortEntry entry;
    std::size_t sign;    // bytes of the sign
    std::size_t integer; // digits before the separator
    bool separated;
};

// The usual entry, an optional sign and at most eight bytes of digits with
// at most one separator among them, from one load and a few masks;
// false for any other text, which scanAny then reads.
[[gnu::always_inline]] inline bool scanShortForm(std::string_view text, char decimalSeparator,
                                                 ShortForm& form) {
    // Leading spaces are skipped before anything else, so a space there is
    // never the separator, even where the separator is a space.
    if (!text.empty() && text[0] == ' ')
        return false;
    std::size_t sign = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        sign = 1;
    }
    const std::size_t length = text.size() - sign;
    if (length == 0 || length > 8)
        return false;
    const DigitBytes bytes = digitBytes(loadUpToEight(text.data() + sign, length));
    const std::uint64_t inText =
        length == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
    const std::uint64_t notDigit = bytes.notDigit & inText;
    const auto integer = static_cast<std::size_t>(std::countr_zero(bytes.notDigit)) / 8;
    std::uint64_t values = bytes.values;
    std::size_t digits = length;
    if (notDigit != 0) {
        // One byte that is no digit, the separator.
        if ((notDigit & (notDigit - 1)) != 0 || text[sign + integer] != decimalSeparator)
            return false;
        // The digits after it moved down onto it: one run.
        const std::uint64_t below = (std::uint64_t{1} << (8 * integer)) - 1;
        values = (values & below) | ((values >> 8) & ~below);
        digits = length - 1;
    }
    form.sign = sign;
    form.integer = integer < length ? integer : length;
    form.separated = notDigit != 0;
    form.entry.negative = negative;
    form.entry.digits = static_cast<int>(digits);
    form.entry.fractionDigits = static_cast<int>(digits - form.integer);
    form.entry.integer = digits > 0 ? static_cast<std::uint32_t>(valueOf(values, digits)) : 0;
    return true;
}

} // namespace detail

// Reads `text` if it has the short form; false, with `entry` unspecified,
// for any other text, which scanEntry reads (and may still accept).
[[gnu::always_inline]] inline bool scanShortEntry(std::string_view text, char decimalSeparator,
                                                  ShortEntry& entry) {
    detail::ShortForm form;
    if (!detail::scanShortForm(text, decimalSeparator, form))
        return false;
    entry = form.entry;
    return true;
}

} // namespace vantrel
