#include "sweep/Grid.h"

#include "sweep/Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace vantrel::sweep {

namespace {

std::optional<double> parseNumber(std::string_view text, char separator) {
    std::string plain;
    if (!withDecimalPoint(text, separator, plain))
        return std::nullopt;
    if (!plain.empty() && plain.front() == '+')
        plain.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

RangeOrError parseRange(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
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
        if (!(range.from * range.to > 0))
            return {std::nullopt, "a geometric range needs FROM and TO of one sign, neither zero"};
    }
    return {range, {}};
}

std::vector<double> rangeValues(const Range& range) {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(range.count));
    if (range.count == 1) {
        values.push_back(range.from);
        return values;
    }
    const double last = static_cast<double>(range.count - 1);
    const double sign = range.from < 0 ? -1.0 : 1.0;
    const double logFrom = range.geometric ? std::log(std::fabs(range.from)) : 0;
    const double logTo = range.geometric ? std::log(std::fabs(range.to)) : 0;
    for (std::uint64_t i = 0; i < range.count; ++i) {
        if (i == 0) {
            values.push_back(range.from);
        } else if (i + 1 == range.count) {
            values.push_back(range.to);
        } else {
            // Multiplying before dividing keeps whole steps whole: -2:16:19
            // gives 1, not 0.9999999999999998.
            const double k = static_cast<double>(i);
            values.push_back(range.geometric
                                 ? sign * std::exp(logFrom + (logTo - logFrom) * k / last)
                                 : range.from + (range.to - range.from) * k / last);
        }
    }
    return values;
}

std::string shortestText(double value, char separator) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    std::string result(text, end);
    if (separator != '.') {
        for (char& c : result) {
            if (c == '.')
                c = separator;
        }
    }
    return result;
}

std::optional<Grid> Grid::make(std::vector<std::vector<std::string>> axes) {
    Grid grid;
    grid.strides_.assign(axes.size(), 1);
    for (std::size_t k = axes.size(); k-- > 0;) {
        grid.strides_[k] = grid.size_;
        const std::uint64_t n = axes[k].size();
        if (n == 0 || grid.size_ > std::numeric_limits<std::uint64_t>::max() / n)
            return std::nullopt;
        grid.size_ *= n;
    }
    grid.axes_ = std::move(axes);
    return grid;
}

} // namespace vantrel::sweep
