/*
 * Builds random entry texts, well formed and broken, from a seed and a decimal separator. A call
 * to next() lays down one text from left to right: spaces, sign, integer digits, separator and
 * fraction, exponent, spaces, and then perhaps one damaged byte. count() makes the weighted
 * choices and pick() the uniform ones, both from the one engine the object carries between calls.
 * The same seed and separator therefore repeat the same sequence, while adding, removing or
 * reordering a draw changes the texts that follow it.
 */
#pragma once

// Entry texts drawn from a grammar around the entry rule's edges.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

namespace vantrel::test {

class EntryTextGenerator {
public:
    EntryTextGenerator(std::uint64_t seed, char decimalSeparator)
        : random_(seed), separator_(decimalSeparator) {}

    std::string next() {
        std::string text;
        // The index count() returns serves directly as a length here: 0 to 3 spaces.
        text.append(count({60, 25, 10, 5}), ' ');
        switch (count({55, 15, 20, 3, 3, 4})) {
        case 1:
            text += '+';
            break;
        case 2:
            text += '-';
            break;
        case 3:
            text += "--";
            break;
        case 4:
            text += "+-";
            break;
        case 5:
            text += ' ';
            break;
        default:
            break;
        }
        switch (count({20, 30, 25, 10, 5, 5, 5})) {
        case 0:
            // Writes a separator and an exponent of its own; the steps below still run, so a
            // second of either may follow.
            appendNearLimit(text);
            break;
        case 1:
            appendDigits(text, pick(0, 3));
            break;
        case 2:
            appendDigits(text, pick(4, 20));
            break;
        case 3:
            appendDigits(text, pick(21, 80));
            break;
        case 4:
            // The largest extended number, about 1.19E4932, has 4933 integer digits, so these
            // lengths fall on both sides of it.
            appendDigits(text, pick(4900, 4940));
            break;
        case 5:
            text.append(pick(1, 30), '0');
            break;
        default:
            break; // no integer digits
        }
        switch (count({35, 45, 10, 5, 5})) {
        case 1:
            text += separator_;
            appendFraction(text);
            break;
        case 2:
            // By the plain reading in EntrySyntaxTest, a separator makes a number even with no
            // digits on either side.
            text += separator_;
            break;
        case 3:
            text += otherSeparator();
            appendDigits(text, pick(1, 5));
            break;
        case 4:
            text += separator_;
            appendDigits(text, pick(0, 3));
            text += separator_;
            break;
        default:
            break;
        }
        if (chance(55))
            appendExponent(text);
        text.append(count({60, 25, 10, 5}), ' ');
        if (chance(8))
            damage(text);
        return text;
    }

private:
    bool chance(std::size_t percent) { return pick(0, 99) < percent; }

    // The standard distributions differ between standard libraries; the
    // engine does not. These draw the same texts wherever they run, so that
    // two builds' digests of these texts compare their arithmetic alone.
    std::size_t pick(std::size_t low, std::size_t high) {
        // Both ends are included: pick(4900, 4940) takes the remainder by 41 and adds 4900. low
        // must not exceed high, or the unsigned difference wraps.
        return low + static_cast<std::size_t>(random_() % (std::uint64_t{high - low} + 1));
    }

    // Returns an index with a chance in proportion to its weight. The list must not be empty,
    // since the fallback is its size less one.
    std::size_t count(std::initializer_list<double> weights) {
        double total = 0;
        for (const double weight : weights)
            total += weight;
        // The top 53 bits fill a double exactly, giving a fraction from 0 up to but not including
        // 1, which is then scaled to the total.
        double point = static_cast<double>(random_() >> 11) * 0x1p-53 * total;
        std::size_t index = 0;
        for (const double weight : weights) {
            // With weights 60, 25, 10, 5 and a point of 70, the first step leaves 10, which is
            // below 25, so the index is 1.
            if (point < weight)
                return index;
            point -= weight;
            ++index;
        }
        return weights.size() - 1;
    }

    char otherSeparator() const { return separator_ == '.' ? ',' : '.'; }

    void appendDigits(std::string& text, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            text += static_cast<char>('0' + pick(0, 9));
    }

    void appendFraction(std::string& text) {
        switch (count({60, 20, 10, 10})) {
        case 0:
            appendDigits(text, pick(1, 20));
            break;
        case 1:
            appendDigits(text, pick(21, 200));
            break;
        // Leading zeros and enough digits to bring the scale near -5120.
        case 2:
            text.append(pick(4900, 5200), '0');
            appendDigits(text, pick(1, 30));
            break;
        default:
            appendDigits(text, pick(100, 300));
            break;
        }
    }

    // Mantissas near the largest, the smallest normal and the smallest
    // subnormal extended number, with exponents to match.
    void appendNearLimit(std::string& text) {
        // Row n here belongs to entry n of exponents; the two tables must keep the same order and
        // length, and pick(0, 4) must match them.
        static const char* const mantissas[] = {"1189731495357231765", "3362103143112093506",
                                                "3645199531882474602", "1000000000000000000",
                                                "9999999999999999999"};
        static const int exponents[] = {4932, -4932, -4951, 4932, 4931};
        const std::size_t which = pick(0, 4);
        std::string digits = mantissas[which];
        // Keeps 10 to 19 leading digits, so the value lands just off the limit as well as on it.
        digits.resize(pick(10, digits.size()));
        appendDigits(digits, pick(0, 4));
        text += digits[0];
        text += separator_;
        text.append(digits, 1);
        text += chance(50) ? 'E' : 'e';
        // Moves the exponent by -1, 0 or 1: an entry of 4932 gives 4931, 4932 or 4933.
        text += std::to_string(exponents[which] + static_cast<int>(pick(0, 2)) - 1);
    }

    void appendExponent(std::string& text) {
        text += chance(50) ? 'E' : 'e';
        switch (count({40, 30, 30})) {
        case 1:
            text += '-';
            break;
        case 2:
            text += '+';
            break;
        default:
            break;
        }
        text.append(count({80, 10, 5, 5}), '0');
        switch (count({5, 30, 15, 15, 15, 10, 10})) {
        case 0:
            break; // no digits
        case 1:
            text += std::to_string(pick(0, 40));
            break;
        case 2:
            text += std::to_string(pick(480, 520));
            break;
        case 3:
            text += std::to_string(pick(4900, 4960));
            break;
        case 4:
            text += std::to_string(pick(4920, 4999));
            break;
        // The plain reading in EntrySyntaxTest takes another exponent digit only while the value
        // is below 500. So 4999 is read whole, while 5000 stops at 500 with a zero left over and
        // the text is refused.
        case 5:
            text += std::to_string(pick(4990, 60000));
            break;
        default:
            text += std::to_string(pick(0, 5200));
            break;
        }
    }

    void damage(std::string& text) {
        static const char noise[] = {'\t', ',',  '.',    'x',    'E', 'e', '+',  '-',
                                     ' ',  '\0', '\xC2', '\xA0', '5', '0', '\n', 'D'};
        const char c = noise[pick(0, sizeof noise - 1)];
        const std::size_t at = pick(0, text.size());
        // The end position has no byte to replace, so it must insert; this also covers an empty
        // text. chance() comes first, so its draw is made either way.
        if (chance(50) || at == text.size())
            text.insert(at, 1, c);
        else
            text[at] = c;
    }

    std::mt19937_64 random_;
    char separator_;
};

} // namespace vantrel::test
