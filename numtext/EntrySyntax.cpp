#include "numtext/EntrySyntax.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace vantrel {
namespace {

// Exponent digits stop being taken once the exponent reaches this.
constexpr int kExponentLimit = 500;

// The largest integer that can take another digit without reaching 2^63.
constexpr std::uint64_t kExactLimit = (std::numeric_limits<std::int64_t>::max() - 9) / 10;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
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

} // namespace

std::optional<EntryParts> scanEntry(std::string_view text, char decimalSeparator) {
    Cursor cursor(text);
    EntryParts parts;
    cursor.skipSpaces();
    parts.negative = cursor.takeSign();
    parts.integerDigits = cursor.takeDigits(parts);
    bool tookNumber = !parts.integerDigits.empty();
    if (cursor.take(decimalSeparator)) {
        tookNumber = true;
        parts.fractionDigits = cursor.takeDigits(parts);
    }
    if (!tookNumber)
        return std::nullopt;
    if (cursor.take('E') || cursor.take('e')) {
        const bool negative = cursor.takeSign();
        int exponent = 0;
        while (exponent < kExponentLimit && cursor.atDigit())
            exponent = exponent * 10 + (cursor.digit() - '0');
        parts.exponent = negative ? -exponent : exponent;
    }
    cursor.skipSpaces();
    if (!cursor.atEnd())
        return std::nullopt;
    return parts;
}

} // namespace vantrel
