#include "numtext/EntryRule.h"

#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "numtext/X87FlagsGuard.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace vantrel {
namespace {

// Each the nearest extended value to its power of ten; the compiler rounds
// decimal literals correctly.
constexpr long double kUnitPowers[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                         1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                         1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                         1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr long double kMiddlePowers[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                           1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                           1e384L, 1e416L, 1e448L, 1e480L};
constexpr long double kLargePowers[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                          1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

// The largest integer that can take another digit without reaching 2^63.
constexpr std::uint64_t kExactLimit = (std::numeric_limits<std::int64_t>::max() - 9) / 10;

// Exponent digits stop being taken once the exponent reaches this.
constexpr int kExponentLimit = 500;
// Scales of 10^-5120 and beyond lie past the power tables: the number is then
// zero, whatever its digits.
constexpr std::int64_t kZeroScale = -5120;

[[noreturn]] void reject(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(std::move(message));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitValue(char c) {
    return c - '0';
}

class EntryScanner {
public:
    EntryScanner(std::string_view text, char decimalSeparator)
        : text_(text), separator_(decimalSeparator) {}

    long double convert() {
        skipSpaces();
        const bool negative = take('-');
        if (!negative)
            take('+');
        bool tookNumber = takeDigits();
        std::int64_t fractionDigits = 0;
        if (take(separator_)) {
            tookNumber = true;
            const std::size_t start = pos_;
            takeDigits();
            fractionDigits = static_cast<std::int64_t>(pos_ - start);
        }
        if (!tookNumber)
            reject(text_);
        int exponent = 0;
        if (take('E') || take('e'))
            exponent = takeExponent();
        skipSpaces();
        if (pos_ != text_.size())
            reject(text_);

        if (!extended_)
            number_ = static_cast<long double>(static_cast<std::int64_t>(exact_));
        const std::int64_t scale = exponent - fractionDigits;
        if (scale <= kZeroScale)
            number_ = 0.0L;
        else if (scale != 0)
            applyScale(scale);
        return negative ? -number_ : number_;
    }

private:
    bool atDigit() const { return pos_ < text_.size() && isDigit(text_[pos_]); }

    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void skipSpaces() {
        while (take(' ')) {
        }
    }

    bool takeDigits() {
        const std::size_t start = pos_;
        for (; atDigit(); ++pos_)
            takeDigit(digitValue(text_[pos_]));
        return pos_ != start;
    }

    // While number * 10 + digit stays below 2^63 every step is exact, so an
    // integer gives the same bits as the extended steps, and sooner.
    void takeDigit(int digit) {
        if (!extended_) {
            if (exact_ <= kExactLimit) {
                exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
                return;
            }
            number_ = static_cast<long double>(static_cast<std::int64_t>(exact_));
            extended_ = true;
        }
        number_ = number_ * 10.0L;
        checkRange();
        number_ = number_ + static_cast<long double>(digit);
        checkRange();
    }

    int takeExponent() {
        const bool negative = take('-');
        if (!negative)
            take('+');
        int exponent = 0;
        while (exponent < kExponentLimit && atDigit())
            exponent = exponent * 10 + digitValue(text_[pos_++]);
        return negative ? -exponent : exponent;
    }

    void applyScale(std::int64_t scale) {
        const std::uint64_t magnitude = static_cast<std::uint64_t>(scale < 0 ? -scale : scale);
        const long double factors[3] = {kUnitPowers[magnitude % 32],
                                        kMiddlePowers[(magnitude / 32) % 16],
                                        kLargePowers[magnitude / 512]};
        for (const long double factor : factors) {
            if (factor == 1.0L)
                continue;
            if (scale > 0) {
                number_ = number_ * factor;
                checkRange();
            } else {
                number_ = number_ / factor;
            }
        }
    }

    void checkRange() const {
        if (std::isinf(number_))
            reject(text_);
    }

    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    std::uint64_t exact_ = 0;
    bool extended_ = false;
    long double number_ = 0.0L;
};

} // namespace

long double parseEntryText(std::string_view text, char decimalSeparator) {
    const ExtendedPrecisionScope precision;
    const X87FlagsGuard flags;
    long double number = EntryScanner(text, decimalSeparator).convert();
    // Keeps every step of the conversion inside the two scopes above.
    asm volatile("" : "+t"(number) : : "memory");
    return number;
}

} // namespace vantrel
