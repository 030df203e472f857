#include "sweep/Block.h"

#include "calc/ConverterQuantities.h"
#include "numtext/ResultRule.h"
#include "press/Press.h"
#include "sweep/FloatText.h"
#include "sweep/ResultText.h"
#include "sweep/Text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

namespace vantrel::sweep {

namespace {

static_assert(
    [] {
        for (const ResultQuantity& quantity : kResultQuantities)
            if (quantity.decimals < 0 || quantity.decimals > kMaxWrittenDecimals)
                return false;
        return true;
    }(),
    "the result rule writes every result in place");

// The room of one result: its separator, then its text.
constexpr std::size_t kResultRoom = 1 + std::max(kResultTextCapacity, kFullTextCapacity);

// What one thread keeps from block to block, so that the steady state
// allocates nothing.
struct Scratch {
    std::vector<std::string_view> fields;
    std::string unquoted;
    PressOutcome outcome;
    ConverterResults stored;
    std::string number;
    std::string field;
    // The results of the row just pressed, where each is quoted or escaped
    // before it is written.
    std::array<std::array<char, kResultRoom>, kResultQuantities.size()> resultTexts;
    std::array<std::size_t, kResultQuantities.size()> resultLengths;
    // The text of each --vary axis at its position, computed when the
    // position changes.
    std::vector<std::string> axisTexts;
    std::vector<std::uint64_t> axisPositions;
};

thread_local Scratch scratch;

// A number as a plot reads it from a text: NaN where there is none, so that
// the curve has a gap.
double plotValue(std::string_view text, char separator) {
    std::string& plain = scratch.number;
    if (!withDecimalPoint(text, separator, plain))
        return std::numeric_limits<double>::quiet_NaN();
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    if (end == plain.c_str() || !std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    while (*end == ' ')
        ++end;
    return *end ? std::numeric_limits<double>::quiet_NaN() : value;
}

void appendNumber(double value, std::string& out) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    char text[32];
    out.append(text, toChars(text, text + sizeof text, value));
}

// Whether a result's text can be written as it stands: it holds digits,
// signs, an exponent, nan, inf (in either case) and the decimal separator,
// which in CSV may be the delimiter or a quote.
bool plainResults(const RowPlan& plan) {
    if (plan.outputFormat.format == TableFormat::tsv)
        return true;
    const char delimiter = plan.outputFormat.delimiter;
    return plan.separator != delimiter && plan.separator != '"' &&
           !std::strchr("0123456789+-eEnNaAiIfF", delimiter);
}

// The rows of a block written in place into the output's text, which is
// kept at least as long as what was written, so that a field is copied or
// formatted straight into it; its size is what was written once the block
// is done. A block's text is about as long as the one before it, so the
// room is seldom grown and then once.
class RowText {
public:
    explicit RowText(std::string& text) : text_(text) {}
    ~RowText() { text_.resize(used_); }
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;

    // Room for n characters from the end of what was written; what is
    // written there counts once `wrote` is told where it ends.
    char* room(std::size_t n) {
        if (text_.size() - used_ < n) [[unlikely]]
            grow(n);
        return text_.data() + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - text_.data()); }

    void append(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void push(char c) {
        *room(1) = c;
        ++used_;
    }

    std::size_t size() const { return used_; }
    std::string_view written(std::size_t from, std::size_t to) const {
        return std::string_view(text_).substr(from, to - from);
    }

private:
    [[gnu::noinline]] void grow(std::size_t n) {
        text_.resize(std::max({used_ + n, 2 * text_.size(), kFirstRoom}));
    }

    static constexpr std::size_t kFirstRoom = 1 << 16;
    std::string& text_;
    std::size_t used_ = 0;
};

class RowWriter {
public:
    RowWriter(const RowPlan& plan, const Block& block, BlockOutput& out)
        : plan_(plan), block_(block), out_(out), text_(out.rows),
          separator_(fieldSeparator(plan.outputFormat)), plainResults_(plainResults(plan)) {
        // The scratch outlives the plan: nothing of another plan's axes is kept.
        scratch.axisTexts.resize(plan.grid.axisCount());
        scratch.axisPositions.assign(plan.grid.axisCount(), kNoPosition);
    }

    // One row for each combination of the block's grid range; `problem` set:
    // the record could not be read, nothing is pressed. `verbatim`, where not
    // empty, is the record's line, which the output repeats as it stands.
    void rows(std::span<const std::string_view> fields, const std::string& problem,
              std::string_view verbatim = {}) {
        for (std::uint64_t g = block_.gridBegin; g < block_.gridEnd; ++g)
            row(fields, g, problem, verbatim);
    }

private:
    static constexpr std::uint64_t kNoPosition = ~std::uint64_t{0};

    std::string_view entry(std::size_t k, std::span<const std::string_view> fields,
                           std::uint64_t g) {
        const EntrySource& source = plan_.entries[k];
        switch (source.kind) {
        case EntrySource::Kind::column:
            return source.index < fields.size() ? fields[source.index] : std::string_view{};
        case EntrySource::Kind::constant:
            return plan_.constants[source.index];
        case EntrySource::Kind::axis: {
            const std::uint64_t position = plan_.grid.position(g, source.index);
            std::string& text = scratch.axisTexts[source.index];
            if (scratch.axisPositions[source.index] != position) {
                plan_.grid.text(source.index, position, text);
                scratch.axisPositions[source.index] = position;
            }
            return text;
        }
        }
        return {};
    }

    // A field as the output format writes it, quoted or escaped where it
    // must be.
    void field(std::string_view text, bool first = false) {
        if (!first)
            text_.push(separator_);
        std::string& written = scratch.field;
        written.clear();
        appendField(plan_.outputFormat, text, written);
        text_.append(written);
    }

    // The twelve results of the row just pressed, each after a separator.
    void results() {
        if (plainResults_ && plan_.fullValues) {
            writeAsTheyStand([this](float value, int, char* at) {
                return writeFullText(value, plan_.separator, at);
            });
            return;
        }
        if (plainResults_) {
            writeAsTheyStand([this](float value, int decimals, char* at) {
                return writeResultText(value, decimals, plan_.separator, at);
            });
            return;
        }
        const ConverterResults& stored = scratch.stored;
        for (std::size_t k = 0; k < kResultQuantities.size(); ++k) {
            const ResultQuantity& quantity = kResultQuantities[k];
            const float value = stored.*quantity.member;
            std::array<char, kResultRoom>& text = scratch.resultTexts[k];
            char* const end = plan_.fullValues ? writeFullText(value, plan_.separator, text.data())
                                               : writeResultText(value, quantity.decimals,
                                                                 plan_.separator, text.data());
            field(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
            scratch.resultLengths[k] = static_cast<std::size_t>(end - text.data());
        }
    }

    // The twelve results as they stand, in room made once for all of them.
    template <class Write> void writeAsTheyStand(Write write) {
        const ConverterResults& stored = scratch.stored;
        const std::size_t offset = text_.size();
        char* const first = text_.room(kResultQuantities.size() * kResultRoom);
        char* at = first;
        for (std::size_t k = 0; k < kResultQuantities.size(); ++k) {
            const ResultQuantity& quantity = kResultQuantities[k];
            *at++ = separator_;
            const auto begin = static_cast<std::size_t>(at - first);
            at = write(stored.*quantity.member, quantity.decimals, at);
            resultTexts_[k] = {offset + begin, offset + static_cast<std::size_t>(at - first)};
        }
        text_.wrote(at);
    }

    // The text of result k of the row just written.
    std::string_view resultText(std::size_t k) const {
        if (plainResults_)
            return text_.written(resultTexts_[k].first, resultTexts_[k].second);
        return std::string_view(scratch.resultTexts[k].data(), scratch.resultLengths[k]);
    }

    void row(std::span<const std::string_view> fields, std::uint64_t g, const std::string& problem,
             std::string_view verbatim) {
        std::array<std::string_view, kQuantityCount> entries;
        for (std::size_t k = 0; k < entries.size(); ++k)
            entries[k] = entry(k, fields, g);

        bool first = true;
        if (!verbatim.empty()) {
            text_.append(verbatim);
            first = false;
        } else {
            for (std::size_t column = 0; column < plan_.columnCount; ++column) {
                field(column < fields.size() ? fields[column] : std::string_view{}, first);
                first = false;
            }
        }
        for (const std::size_t k : plan_.addedQuantities) {
            field(entries[k], first);
            first = false;
        }

        PressOutcome& outcome = scratch.outcome;
        const bool pressed = problem.empty();
        if (pressed)
            press(std::span<const std::string_view, kQuantityCount>(entries), plan_.separator,
                  outcome, scratch.stored);
        const bool changed = pressed && outcome.changesResults;
        if (changed) {
            results();
        } else {
            char* const at = text_.room(kResultQuantities.size());
            std::memset(at, separator_, kResultQuantities.size());
            text_.wrote(at + kResultQuantities.size());
        }

        text_.push(separator_);
        const bool ok = pressed && outcome.boxes.empty();
        if (!pressed) {
            field(problem, true);
            if (plan_.plot)
                ++out_.plotOmissions.unreadable;
        } else if (ok) {
            text_.append("ok");
        } else {
            std::string& status = scratch.number;
            status.clear();
            for (std::size_t b = 0; b < outcome.boxes.size(); ++b) {
                if (b)
                    status += " | ";
                status += outcome.boxes[b].text;
            }
            field(status, true);
            if (plan_.plot)
                out_.plotOmissions.addStatus(status);
        }
        text_.push('\n');
        ++out_.rowCount;

        // A row left out keeps its x with no values, so that its curves have
        // a gap there instead of a line across it.
        if (plan_.plot)
            plotPoint(entries, g, ok && changed);
    }

    // Result k of the row just pressed as the plot reads it: the label's
    // text, or with full values the stored single; NaN where it is no
    // finite number.
    double resultValue(std::size_t k) const {
        if (!plan_.fullValues)
            return plotValue(resultText(k), plan_.separator);
        const float value = scratch.stored.*kResultQuantities[k].member;
        return std::isfinite(value) ? static_cast<double>(value)
                                    : std::numeric_limits<double>::quiet_NaN();
    }

    void plotPoint(const std::array<std::string_view, kQuantityCount>& entries, std::uint64_t g,
                   bool results) {
        const PlotPlan& plot = *plan_.plot;
        std::string& line = out_.plot[plot.curveOf(plan_.grid, g)];
        appendNumber(plotValue(entries[plot.xQuantity], plan_.separator), line);
        for (const std::size_t result : plot.results) {
            line.push_back(' ');
            appendNumber(results ? resultValue(result) : std::numeric_limits<double>::quiet_NaN(),
                         line);
        }
        line.push_back('\n');
    }

    const RowPlan& plan_;
    const Block& block_;
    BlockOutput& out_;
    RowText text_;
    char separator_;
    bool plainResults_;
    // Where the results of the row just written lie in the text, when they
    // are written as they stand.
    std::array<std::pair<std::size_t, std::size_t>, kResultQuantities.size()> resultTexts_{};
};

// The record's line where writing its fields one by one would give it back
// byte for byte: the same format, and nothing in it that either format would
// quote or escape.
std::string_view verbatimLine(Dialect format, const RowPlan& plan, std::string_view record) {
    if (format != plan.outputFormat || plan.columnCount == 0)
        return {};
    if (record.ends_with('\n'))
        record.remove_suffix(record.ends_with("\r\n") ? 2 : 1);
    // A TSV escape is read and written again, so a lone backslash would
    // come back doubled.
    if (std::memchr(record.data(), '\r', record.size()) ||
        std::memchr(record.data(), format.format == TableFormat::csv ? '"' : '\\', record.size()))
        return {};
    return record;
}

// 0x80 in each byte of `word` that is zero, and nothing elsewhere: no carry
// crosses a byte.
constexpr std::uint64_t zeroBytes(std::uint64_t word) {
    constexpr std::uint64_t low = 0x7F7F7F7F7F7F7F7F;
    return ~(((word & low) + low) | word | low);
}

constexpr std::uint64_t everyByte(char c) {
    return 0x0101010101010101 * static_cast<unsigned char>(c);
}

// Eight bytes from `p`, the first in the lowest byte.
std::uint64_t loadWord(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The first TSV record of `rest` split in one pass over its bytes, eight at
// a time rather than a search for each tab: its length (the line end
// included, or all of `rest` where no line end comes) and its fields.
// False, with neither set, for a record that holds a backslash or a CR,
// which the general reading unescapes or strips.
bool splitPlainTsv(std::string_view rest, std::size_t& length,
                   std::vector<std::string_view>& fields) {
    fields.clear();
    const char* const begin = rest.data();
    const char* const end = begin + rest.size();
    const char* start = begin; // of the field being read
    const char* p = begin;
    const auto fieldsUpTo = [&](std::uint64_t tabs) {
        for (; tabs != 0; tabs &= tabs - 1) {
            const char* const tab = p + std::countr_zero(tabs) / 8;
            fields.emplace_back(start, static_cast<std::size_t>(tab - start));
            start = tab + 1;
        }
    };
    for (; end - p >= 8; p += 8) {
        const std::uint64_t word = loadWord(p);
        std::uint64_t tabs = zeroBytes(word ^ everyByte('\t'));
        const std::uint64_t lines = zeroBytes(word ^ everyByte('\n'));
        const std::uint64_t others =
            zeroBytes(word ^ everyByte('\\')) | zeroBytes(word ^ everyByte('\r'));
        if (lines != 0) {
            const std::uint64_t before = (lines & (0 - lines)) - 1;
            if ((others & before) != 0)
                return false;
            fieldsUpTo(tabs & before);
            const char* const line = p + std::countr_zero(lines) / 8;
            fields.emplace_back(start, static_cast<std::size_t>(line - start));
            length = static_cast<std::size_t>(line + 1 - begin);
            return true;
        }
        if (others != 0)
            return false;
        fieldsUpTo(tabs);
    }
    // The end of the block: the last few bytes one by one.
    for (; p < end; ++p) {
        if (*p == '\\' || *p == '\r')
            return false;
        if (*p == '\t' || *p == '\n') {
            fields.emplace_back(start, static_cast<std::size_t>(p - start));
            start = p + 1;
            if (*p == '\n') {
                length = static_cast<std::size_t>(p + 1 - begin);
                return true;
            }
        }
    }
    fields.emplace_back(start, static_cast<std::size_t>(end - start));
    length = rest.size();
    return true;
}

} // namespace

std::uint64_t PlotOmissions::total() const {
    std::uint64_t sum = unreadable + otherStatuses;
    for (const auto& [status, count] : statuses)
        sum += count;
    return sum;
}

void PlotOmissions::addStatus(std::string_view status, std::uint64_t count) {
    for (auto& [known, knownCount] : statuses) {
        if (known == status) {
            knownCount += count;
            return;
        }
    }
    if (statuses.size() < kMostStatuses)
        statuses.emplace_back(status, count);
    else
        otherStatuses += count;
}

void PlotOmissions::add(const PlotOmissions& other) {
    unreadable += other.unreadable;
    otherStatuses += other.otherStatuses;
    for (const auto& [status, count] : other.statuses)
        addStatus(status, count);
}

void processBlock(const RowPlan& plan, const Block& block, BlockOutput& out) {
    out.plotOmissions.unreadable = 0;
    out.plotOmissions.statuses.clear();
    out.plotOmissions.otherStatuses = 0;
    out.diagnostics.clear();
    out.plot.assign(plan.plot ? plan.plot->curvesPerResult : 0, std::string{});
    out.rowCount = 0;
    out.unreadableRows = false;
    out.inputBytes = block.gridBegin == 0 ? block.records.size() : 0;
    RowWriter writer(plan, block, out);

    if (block.overLimit) {
        const std::string what = "the record is longer than " + std::to_string(plan.recordLimit) +
                                 " bytes (--max-record)";
        const Place& place = *block.overLimit;
        if (block.gridBegin == 0)
            out.diagnostics += *block.fileName + ":" + std::to_string(place.line) + ":" +
                               std::to_string(place.column) + ": " + what + "\n";
        out.unreadableRows = true;
        writer.rows({}, "line " + std::to_string(place.line) + ", column " +
                            std::to_string(place.column) + ": " + what);
        return;
    }
    if (block.records.empty()) {
        writer.rows({}, {});
        return;
    }
    std::string_view rest = block.records;
    std::uint64_t line = block.firstLine;
    std::string problem;
    const bool tsv = block.format.format == TableFormat::tsv;
    // A plain TSV record is written again as it stands when the output is TSV.
    const bool plainVerbatim = block.format == plan.outputFormat && plan.columnCount != 0;
    std::vector<std::string_view>& fields = scratch.fields;
    while (!rest.empty()) {
        std::size_t length = 0;
        const bool plain = tsv && splitPlainTsv(rest, length, fields);
        if (!plain)
            length = recordLength(block.format, rest, true).value_or(rest.size());
        const std::string_view record = rest.substr(0, length);
        rest.remove_prefix(length);

        const RecordProblem broken =
            plain ? RecordProblem{} : splitRecord(block.format, record, fields, scratch.unquoted);
        problem.clear();
        if (!broken.what.empty()) {
            const Place place = placeOf(record, broken.offset, line);
            problem = "line " + std::to_string(place.line) + ", column " +
                      std::to_string(place.column) + ": " + std::string(broken.what);
            out.diagnostics += *block.fileName + ":" + std::to_string(place.line) + ":" +
                               std::to_string(place.column) + ": " + std::string(broken.what) +
                               "\n";
        } else if (fields.size() != plan.columnCount) {
            const std::string what = std::to_string(fields.size()) +
                                     (fields.size() == 1 ? " field" : " fields") +
                                     " where the header has " + std::to_string(plan.columnCount);
            problem = "line " + std::to_string(line) + ": " + what;
            out.diagnostics += *block.fileName + ":" + std::to_string(line) + ": " + what + "\n";
        }
        if (!problem.empty())
            out.unreadableRows = true;
        // A record crossed with a large grid comes in several blocks; its
        // problem is told once.
        if (block.gridBegin != 0)
            out.diagnostics.clear();
        std::string_view verbatim;
        if (problem.empty() && plain)
            verbatim = plainVerbatim
                           ? record.substr(0, record.size() - (record.ends_with('\n') ? 1 : 0))
                           : std::string_view{};
        else if (problem.empty())
            verbatim = verbatimLine(block.format, plan, record);
        writer.rows(fields, problem, verbatim);
        // A TSV record is one line; a CSV one may hold more inside quotes.
        line += block.format.format == TableFormat::tsv
                    ? (record.ends_with('\n') ? 1 : 0)
                    : static_cast<std::uint64_t>(std::count(record.begin(), record.end(), '\n'));
    }
}

} // namespace vantrel::sweep
