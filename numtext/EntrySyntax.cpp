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

bool scanShort(std::string_view text, char decimalSeparator, EntryParts& parts) {
    detail::ShortForm form;
    if (!detail::scanShortForm(text, decimalSeparator, form))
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

// Built in place: a copy of the parts, stored field by field and loaded in
// wider pieces, would wait for the stores to reach the cache.
std::optional<EntryParts> scanEntry(std::string_view text, char decimalSeparator) {
    std::optional<EntryParts> parts(std::in_place);
    if (!scanShort(text, decimalSeparator, *parts) && !scanAny(text, decimalSeparator, *parts))
        parts.reset();
    return parts;
}

} // namespace vantrel
