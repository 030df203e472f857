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

// Value `index` (from 0 to count - 1) of the range, computed from the index
// alone: FROM and TO exactly; an even step that stays finite whatever the
// ends; and, where both ends of a geometric range are powers of ten, each
// whole power of ten on the way exactly (1:100:3:log is 1, 10, 100).
double rangeValue(const Range& range, std::uint64_t index);

// The count values of the range; for small ranges only.
std::vector<double> rangeValues(const Range& range);

// The shortest text that reads back to `value`, with `separator` for ".".
std::string shortestText(double value, char separator);
void shortestText(double value, char separator, std::string& out);

// The combinations of several ranges, the first one varying slowest. No
// value is stored: each is computed when a row asks for it.
class Grid {
public:
    // Fails (nothing) when the number of combinations would not fit in 64
    // bits.
    static std::optional<Grid> make(std::vector<Range> axes, char separator);

    std::uint64_t size() const { return size_; }
    std::size_t axisCount() const { return axes_.size(); }
    std::uint64_t axisSize(std::size_t k) const { return axes_[k].count; }
    // The position on axis k of combination `index`.
    std::uint64_t position(std::uint64_t index, std::size_t k) const {
        return index / strides_[k] % axes_[k].count;
    }
    // The text of value `position` of axis k, into `out` (its storage reused).
    void text(std::size_t k, std::uint64_t position, std::string& out) const;
    std::string text(std::size_t k, std::uint64_t position) const;

private:
    std::vector<Range> axes_;
    std::vector<std::uint64_t> strides_;
    std::uint64_t size_ = 1;
    char separator_ = '.';
};

} // namespace vantrel::sweep
