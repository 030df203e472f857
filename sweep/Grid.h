#pragma once

// The values of --vary: COUNT values from FROM to TO, both included, evenly
// or geometrically spaced, each written as the shortest decimal text that
// reads back to the same double. Several of them make every combination, the
// first varying slowest.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sweep {

struct Range {
    double from = 0;
    double to = 0;
    std::uint64_t count = 0;
    bool geometric = false;
};

// Reads "FROM:TO:COUNT" or "FROM:TO:COUNT:log"; FROM and TO are decimal
// numbers written with `separator` as the decimal point. Returns a message
// saying what is wrong instead when the text is not such a range.
struct RangeOrError {
    std::optional<Range> range;
    std::string error;
};
RangeOrError parseRange(std::string_view text, char separator);

// The count values of the range as doubles, FROM and TO exactly.
std::vector<double> rangeValues(const Range& range);

// The shortest text that reads back to `value`, with `separator` for ".".
std::string shortestText(double value, char separator);

// The combinations of several axes, the first one varying slowest.
class Grid {
public:
    // Each axis holds its values' texts. Fails (nothing) when the number of
    // combinations would not fit in 64 bits.
    static std::optional<Grid> make(std::vector<std::vector<std::string>> axes);

    std::uint64_t size() const { return size_; }
    std::size_t axisCount() const { return axes_.size(); }
    const std::vector<std::string>& axis(std::size_t k) const { return axes_[k]; }
    // The position on axis k of combination `index`.
    std::size_t position(std::uint64_t index, std::size_t k) const {
        return static_cast<std::size_t>(index / strides_[k] % axes_[k].size());
    }

private:
    std::vector<std::vector<std::string>> axes_;
    std::vector<std::uint64_t> strides_;
    std::uint64_t size_ = 1;
};

} // namespace vantrel::sweep
