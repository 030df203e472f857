/*
 * Parses ranges such as 1:100:3:log, computes their values, writes them as text and combines
 * several into a Grid. parseRange checks what the arithmetic later relies on: finite ends, a count
 * of at least 1, and nonzero ends of one sign for a geometric range. rangeValue derives a value
 * from its index alone, with no running sum to drift. Grid::make works out the strides and the
 * total, and Grid::text sends an axis position through rangeValue and shortestText.
 */
#include "sweep/Grid.h"

#include "sweep/FloatText.h"
#include "sweep/Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>
#include <utility>

namespace vantrel::sweep {

namespace {

std::optional<double> parseNumber(std::string_view text, char separator) {
    std::string plain;
    if (!withDecimalPoint(text, separator, plain))
        return std::nullopt;
    // fromChars takes no leading plus, so one is removed here.
    if (!plain.empty() && plain.front() == '+')
        plain.erase(0, 1);
    double value = 0;
    const auto [end, error] = fromChars(plain.data(), plain.data() + plain.size(), value);
    // The end test refuses trailing characters, and isfinite refuses inf and nan, which fromChars
    // accepts.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

RangeOrError parseRange(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // Empty parts are kept. With no colon left, the length npos - start runs past the end and
    // substr cuts it there.
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() < 3 || parts.size() > 4)
        return {std::nullopt, "expected FROM:TO:COUNT or FROM:TO:COUNT:log"};
    Range range;
    const std::optional<double> from = parseNumber(parts[0], separator);
    if (!from)
        return {std::nullopt, "FROM " + quoted(parts[0]) + " is not a finite number"};
    const std::optional<double> to = parseNumber(parts[1], separator);
    if (!to)
        return {std::nullopt, "TO " + quoted(parts[1]) + " is not a finite number"};
    range.from = *from;
    range.to = *to;
    const std::string_view count = parts[2];
    const auto [end, error] =
        std::from_chars(count.data(), count.data() + count.size(), range.count);
    if (error != std::errc() || end != count.data() + count.size() || range.count == 0)
        return {std::nullopt, "COUNT " + quoted(count) + " is not a whole number of 1 or more"};
    if (parts.size() == 4) {
        if (parts[3] != "log")
            return {std::nullopt, "the fourth part must be 'log', not " + quoted(parts[3])};
        range.geometric = true;
        // geometricValue takes logarithms of the ends and gives its results the sign of FROM, so
        // -1:-100:3:log passes and -1:100:3:log does not.
        if (!(range.from * range.to > 0))
            return {std::nullopt, "a geometric range needs FROM and TO of one sign, neither zero"};
    }
    return {range, {}};
}

namespace {

// The exponent of `value` when it is ± a power of ten as its shortest text
// writes it ("1e+20", "100", "0.001").
std::optional<int> decade(double value) {
    char text[64];
    const char* end = toCharsScientific(text, text + sizeof text, std::fabs(value));
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    // 1000 is written 1e+03 and passes; 1500 is 1.5e+03 and fails at the second character.
    if (!written.starts_with("1e"))
        return std::nullopt;
    int exponent = 0;
    const char* digits = written.data() + 2;
    // std::from_chars reads a minus sign but not a plus.
    if (*digits == '+')
        ++digits;
    std::from_chars(digits, written.data() + written.size(), exponent);
    return exponent;
}

double powerOfTen(int exponent) {
    // Going through text gives the double nearest to the power, which std::pow does not promise.
    const std::string text = "1e" + std::to_string(exponent);
    double value = 0;
    fromChars(text.data(), text.data() + text.size(), value);
    return value;
}

double geometricValue(const Range& range, std::uint64_t index, std::uint64_t last) {
    const double sign = range.from < 0 ? -1.0 : 1.0;
    const std::optional<int> from = decade(range.from);
    const std::optional<int> to = decade(range.to);
    if (from && to) {
        // The exponent from + (to - from) * index / last is whole exactly
        // when last / gcd(|to - from|, last) divides the index.
        const int span = *to - *from;
        const std::uint64_t magnitude = static_cast<std::uint64_t>(span < 0 ? -span : span);
        const std::uint64_t period = last / std::gcd(magnitude, last);
        // 1:100:5:log has span 2 and last 4, so period is 2: index 2 makes one step of 1 and gives
        // exactly 10, while index 1 goes to std::pow with 0.5, about 3.162.
        if (index % period == 0) {
            const auto steps = static_cast<std::int64_t>(index / period); // at most |span|
            const std::int64_t per = span / static_cast<std::int64_t>(last / period);
            return sign * powerOfTen(*from + static_cast<int>(steps * per));
        }
        return sign *
               std::pow(10.0, *from + static_cast<double>(span) *
                                          (static_cast<double>(index) / static_cast<double>(last)));
    }
    // The difference of the logarithms stays small where TO / FROM would overflow: from 2e-300 to
    // 2e300 it is about 1382.
    const double logFrom = std::log(std::fabs(range.from));
    const double logTo = std::log(std::fabs(range.to));
    return sign * std::exp(logFrom + (logTo - logFrom) * static_cast<double>(index) /
                                         static_cast<double>(last));
}

} // namespace

double rangeValue(const Range& range, std::uint64_t index) {
    // A count of 1 gives FROM, whatever TO is. Together with the next test this leaves last at 2
    // or more, so the divisions below never meet a zero.
    if (index == 0 || range.count == 1)
        return range.from;
    if (index + 1 >= range.count)
        return range.to;
    const std::uint64_t last = range.count - 1;
    if (range.geometric)
        return geometricValue(range, index, last);
    // Multiplying before dividing keeps whole steps whole: -2:16:19 gives 1,
    // not 0.9999999999999998. Where that product overflows (ends near
    // ±1e308), the interpolation of std::lerp, which cannot.
    const double k = static_cast<double>(index);
    const double n = static_cast<double>(last);
    const double value = range.from + (range.to - range.from) * k / n;
    return std::isfinite(value) ? value : std::lerp(range.from, range.to, k / n);
}

std::vector<double> rangeValues(const Range& range) {
    std::vector<double> values;
    for (std::uint64_t i = 0; i < range.count; ++i)
        values.push_back(rangeValue(range, i));
    return values;
}

void shortestText(double value, char separator, std::string& out) {
    char text[64];
    out.assign(text, toChars(text, text + sizeof text, value));
    if (separator != '.') {
        for (char& c : out) {
            if (c == '.')
                c = separator;
        }
    }
}

std::string shortestText(double value, char separator) {
    std::string out;
    shortestText(value, separator, out);
    return out;
}

std::optional<Grid> Grid::make(std::vector<Range> axes, char separator) {
    Grid grid;
    grid.separator_ = separator;
    grid.strides_.assign(axes.size(), 1);
    // Works from the last axis back, so each stride is the product of the counts after it. Counts
    // 2, 3, 4 give strides 12, 4, 1 and size 24; index 17 is then position 1 on each axis. With no
    // axes the size stays 1, a single empty combination.
    for (std::size_t k = axes.size(); k-- > 0;) {
        grid.strides_[k] = grid.size_;
        const std::uint64_t n = axes[k].count;
        // The zero test comes first because n divides next, and the limit is tested before the
        // product could wrap.
        if (n == 0 || grid.size_ > std::numeric_limits<std::uint64_t>::max() / n)
            return std::nullopt;
        grid.size_ *= n;
    }
    // Moved after the loop, which still reads the counts.
    grid.axes_ = std::move(axes);
    return grid;
}

void Grid::text(std::size_t k, std::uint64_t position, std::string& out) const {
    shortestText(rangeValue(axes_[k], position), separator_, out);
}

std::string Grid::text(std::size_t k, std::uint64_t position) const {
    std::string out;
    text(k, position, out);
    return out;
}

} // namespace vantrel::sweep
