// The parts of an entry text against a plain reading of its grammar, one
// byte after another, on every text of up to six bytes from an alphabet of
// the bytes that matter (and of bytes that only look like digits to a mask),
// and on longer random ones: the short texts the scanner reads in one piece
// must come out as the long way reads them.

#include "numtext/EntrySyntax.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace vantrel {
namespace {

std::optional<EntryParts> plainReading(std::string_view text, char separator) {
    constexpr std::uint64_t kExactLimit = (std::numeric_limits<std::int64_t>::max() - 9) / 10;
    std::size_t i = 0;
    const auto at = [&](char c) { return i < text.size() && text[i] == c; };
    const auto atDigit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    EntryParts parts;
    const auto digits = [&] {
        const std::size_t start = i;
        for (; atDigit(); ++i) {
            if (parts.exactInteger <= kExactLimit) {
                parts.exactInteger =
                    parts.exactInteger * 10 + static_cast<std::uint64_t>(text[i] - '0');
                ++parts.exactDigits;
            }
        }
        return text.substr(start, i - start);
    };
    while (at(' '))
        ++i;
    if (at('-') || at('+'))
        parts.negative = text[i++] == '-';
    parts.integerDigits = digits();
    bool number = !parts.integerDigits.empty();
    if (at(separator)) {
        ++i;
        number = true;
        parts.fractionDigits = digits();
    }
    if (!number)
        return std::nullopt;
    if (at('E') || at('e')) {
        ++i;
        bool negative = false;
        if (at('-') || at('+'))
            negative = text[i++] == '-';
        int exponent = 0;
        while (exponent < 500 && atDigit())
            exponent = exponent * 10 + (text[i++] - '0');
        parts.exponent = negative ? -exponent : exponent;
    }
    while (at(' '))
        ++i;
    if (i != text.size())
        return std::nullopt;
    return parts;
}

// Same fields, and the digit runs the same places in the text.
bool sameParts(const std::optional<EntryParts>& a, const std::optional<EntryParts>& b) {
    if (!a || !b)
        return !a && !b;
    const auto same = [](std::string_view x, std::string_view y) {
        return x.data() == y.data() && x.size() == y.size();
    };
    return a->negative == b->negative && same(a->integerDigits, b->integerDigits) &&
           same(a->fractionDigits, b->fractionDigits) && a->exponent == b->exponent &&
           a->exactInteger == b->exactInteger && a->exactDigits == b->exactDigits;
}

std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            out += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return "'" + out + "'";
}

// '/' and ':' border the digits; 0xB0 and 0xB9 are digits with the high bit
// set; NUL is what a short load fills in past the text.
constexpr std::string_view kAlphabet{"0159.,-+e /:\xB0\xB9\0", 15};

TEST(EntrySyntax, EveryShortTextReadsAsThePlainReading) {
    long mismatches = 0;
    long texts = 0;
    std::string text;
    for (std::size_t length = 0; length <= 6; ++length) {
        std::size_t count = 1;
        for (std::size_t k = 0; k < length; ++k)
            count *= kAlphabet.size();
        text.assign(length, ' ');
        for (std::size_t n = 0; n < count; ++n) {
            for (std::size_t k = 0, rest = n; k < length; ++k, rest /= kAlphabet.size())
                text[k] = kAlphabet[rest % kAlphabet.size()];
            // Beside the usual two, separators that are other parts of the
            // syntax: a locale may name any byte.
            for (const char separator : {'.', ',', ' ', '-', 'e', '0'}) {
                ++texts;
                if (!sameParts(scanEntry(text, separator), plainReading(text, separator)) &&
                    ++mismatches <= 20)
                    ADD_FAILURE() << shown(text) << " with separator " << separator;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << texts;
}

// Up to 30 bytes: digit runs across the eight-byte pieces, signs, and the
// exact integer as it reaches its limit.
TEST(EntrySyntax, LongerRandomTextsReadAsThePlainReading) {
    std::mt19937_64 random(20261221);
    long mismatches = 0;
    std::string text;
    for (int i = 0; i < 400000; ++i) {
        const std::size_t length = random() % 31;
        text.clear();
        const bool digitsMostly = random() % 4 != 0;
        for (std::size_t k = 0; k < length; ++k) {
            text += digitsMostly && random() % 8 != 0 ? static_cast<char>('0' + random() % 10)
                                                      : kAlphabet[random() % kAlphabet.size()];
        }
        if (!sameParts(scanEntry(text, '.'), plainReading(text, '.')) && ++mismatches <= 20)
            ADD_FAILURE() << shown(text);
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace vantrel
