#include "numtext/EntryRule.h"

#include "calc/Exceptions.h"
#include "calc/Extended.h"
#include "numtext/EntrySyntax.h"
#include "numtext/ExactScaling.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace vantrel {
namespace {

// Each the nearest extended value to its power of ten; the compiler rounds
// decimal literals correctly.
constexpr Extended kUnitPowers[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                      1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                      1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                      1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr Extended kMiddlePowers[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                        1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                        1e384L, 1e416L, 1e448L, 1e480L};
constexpr Extended kLargePowers[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                       1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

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

// The digits after the exact prefix and the scaling, step by step in
// extended precision; std::nullopt when a step goes beyond its range.
class ExtendedSteps {
public:
    explicit ExtendedSteps(Extended start) : number_(start) {}

    bool takeDigit(char c) {
        number_ = number_ * 10.0L;
        if (isInf(number_))
            return false;
        number_ = number_ + static_cast<Extended>(c - '0');
        return !isInf(number_);
    }

    bool scale(std::int64_t scale) {
        if (scale <= kZeroScale) {
            number_ = 0.0L;
            return true;
        }
        const std::uint64_t magnitude = static_cast<std::uint64_t>(scale < 0 ? -scale : scale);
        const Extended factors[3] = {kUnitPowers[magnitude % 32],
                                     kMiddlePowers[(magnitude / 32) % 16],
                                     kLargePowers[magnitude / 512]};
        for (const Extended factor : factors) {
            if (factor == 1.0L)
                continue;
            if (scale > 0) {
                number_ = number_ * factor;
                if (isInf(number_))
                    return false;
            } else {
                number_ = number_ / factor;
            }
        }
        return true;
    }

    Extended number() const { return number_; }

private:
    Extended number_;
};

// Beyond the exact prefix or the exact powers: the rule's steps in extended
// precision with every condition masked, leaving the caller's control word
// and flags as they were.
std::optional<Extended> convertStepwise(const EntryParts& parts, std::int64_t scale) {
    const QuietExtendedScope quiet;
    ExtendedSteps steps(static_cast<Extended>(static_cast<std::int64_t>(parts.exactInteger)));
    std::size_t index = 0;
    for (const std::string_view part : {parts.integerDigits, parts.fractionDigits}) {
        for (const char c : part) {
            if (index++ >= parts.exactDigits && !steps.takeDigit(c))
                return std::nullopt;
        }
    }
    if (!steps.scale(scale))
        return std::nullopt;
    Extended number = steps.number();
    keepInScope(number);
    return number;
}

} // namespace

Extended parseEntryText(std::string_view text, char decimalSeparator) {
    const std::optional<EntryParts> parts = scanEntry(text, decimalSeparator);
    if (!parts)
        reject(text);
    const std::int64_t scale =
        parts->exponent - static_cast<std::int64_t>(parts->fractionDigits.size());
    const bool allExact =
        parts->exactDigits == parts->integerDigits.size() + parts->fractionDigits.size();

    Extended number = 0.0L;
    if (allExact &&
        (parts->exactInteger == 0 || (scale >= -kExactScaleLimit && scale <= kExactScaleLimit))) {
        number = scaleExactly(parts->exactInteger, static_cast<int>(scale));
    } else {
        const std::optional<Extended> stepwise = convertStepwise(*parts, scale);
        if (!stepwise)
            reject(text);
        number = *stepwise;
    }
    return parts->negative ? -number : number;
}

} // namespace vantrel
