#include "numtext/EntrySyntax.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vantrel {
namespace {

// Exponent digits stop being taken once the exponent reaches this.
constexpr int kExponentLimit = 500;

// The largest integer that can take another digit without reaching 2^63.
constexpr std::uint64_t kExactLimit = (std::numeric_limits<std::int64_t>::max() - 9) / 10;

// Eight digits are always all taken.
static_assert(kExactLimit >= 99999999);

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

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
DigitBytes digitBytes(std::uint64_t word) {
    const std::uint64_t values = word ^ 0x3030303030303030;
    return {values,
            (values | ((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676)) & 0x8080808080808080};
}

// The integer the first `length` (1 to 8) digit values spell: moved to the
// top bytes, then pairs, quads and the whole by three multiplications.
std::uint64_t valueOf(std::uint64_t values, std::size_t length) {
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

bool scanShort(std::string_view text, char decimalSeparator, EntryParts& parts) {
    ShortForm form;
    if (!scanShortForm(text, decimalSeparator, form))
        return false;
    parts.negative = form.entry.negative;
    parts.integerDigits = text.substr(form.sign, form.integer);
    if (form.separated)
        parts.fractionDigits = text.substr(form.sign + form.integer + 1);
    parts.exactInteger = form.entry.integer;
    parts.exactDigits = static_cast<std::size_t>(form.entry.digits);
    return true;
}

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool atDigit() const { return !atEnd() && isDigit(text_[pos_]); }
    char digit() { return text_[pos_++]; }

    bool take(char c) {
        if (!atEnd() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void skipSpaces() {
        while (take(' ')) {
        }
    }

    std::string_view takeDigits(EntryParts& parts) {
        const std::size_t start = pos_;
        for (; atDigit(); ++pos_) {
            if (parts.exactInteger <= kExactLimit) {
                parts.exactInteger =
                    parts.exactInteger * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
                ++parts.exactDigits;
            }
        }
        return text_.substr(start, pos_ - start);
    }

    // "+" or "-" or nothing; true for "-".
    bool takeSign() { return take('-') || (take('+'), false); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Any text, byte by byte.
bool scanAny(std::string_view text, char decimalSeparator, EntryParts& parts) {
    Cursor cursor(text);
    parts = EntryParts{};
    cursor.skipSpaces();
    parts.negative = cursor.takeSign();
    parts.integerDigits = cursor.takeDigits(parts);
    bool tookNumber = !parts.integerDigits.empty();
    if (cursor.take(decimalSeparator)) {
        tookNumber = true;
        parts.fractionDigits = cursor.takeDigits(parts);
    }
    if (!tookNumber)
        return false;
    if (cursor.take('E') || cursor.take('e')) {
        const bool negative = cursor.takeSign();
        int exponent = 0;
        while (exponent < kExponentLimit && cursor.atDigit())
            exponent = exponent * 10 + (cursor.digit() - '0');
        parts.exponent = negative ? -exponent : exponent;
    }
    cursor.skipSpaces();
    return cursor.atEnd();
}

} // namespace

bool scanShortEntry(std::string_view text, char decimalSeparator, ShortEntry& entry) {
    ShortForm form;
    if (!scanShortForm(text, decimalSeparator, form))
        return false;
    entry = form.entry;
    return true;
}

// Built in place: a copy of the parts, stored field by field and loaded in
// wider pieces, would wait for the stores to reach the cache.
std::optional<EntryParts> scanEntry(std::string_view text, char decimalSeparator) {
    std::optional<EntryParts> parts(std::in_place);
    if (!scanShort(text, decimalSeparator, *parts) && !scanAny(text, decimalSeparator, *parts))
        parts.reset();
    return parts;
}

} // namespace vantrel
