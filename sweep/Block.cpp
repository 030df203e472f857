#include "sweep/Block.h"

#include "calc/ConverterQuantities.h"
#include "press/Press.h"
#include "sweep/FloatText.h"
#include "sweep/ResultText.h"
#include "sweep/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

namespace vantrel::sweep {

namespace {

// What one thread keeps from block to block, so that the steady state
// allocates nothing.
struct Scratch {
    std::vector<std::string_view> fields;
    std::string unquoted;
    PressOutcome outcome;
    ConverterResults stored;
    std::string number;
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

class RowWriter {
public:
    RowWriter(const RowPlan& plan, const Block& block, BlockOutput& out)
        : plan_(plan), block_(block), out_(out), separator_(fieldSeparator(plan.outputFormat)),
          plainResults_(plainResults(plan)) {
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

    void field(std::string_view text, bool first = false) {
        if (!first)
            out_.rows.push_back(separator_);
        appendField(plan_.outputFormat, text, out_.rows);
    }

    void row(std::span<const std::string_view> fields, std::uint64_t g, const std::string& problem,
             std::string_view verbatim) {
        std::array<std::string_view, kQuantityCount> entries;
        for (std::size_t k = 0; k < entries.size(); ++k)
            entries[k] = entry(k, fields, g);

        bool first = true;
        if (!verbatim.empty()) {
            out_.rows.append(verbatim);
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
        if (pressed && plan_.fullValues)
            press(std::span<const std::string_view, kQuantityCount>(entries), plan_.separator,
                  outcome, scratch.stored);
        else if (pressed)
            press(std::span<const std::string_view, kQuantityCount>(entries), plan_.separator,
                  outcome);
        const bool results = pressed && outcome.changesResults;
        for (std::size_t k = 0; k < kResultQuantities.size(); ++k) {
            if (!results) {
                out_.rows.push_back(separator_);
                continue;
            }
            if (plan_.fullValues && plainResults_) {
                out_.rows.push_back(separator_);
                appendFullText(scratch.stored.*kResultQuantities[k].member, plan_.separator,
                               out_.rows);
                continue;
            }
            std::string_view text = outcome.results[k];
            if (plan_.fullValues) {
                std::string& full = scratch.number;
                full.clear();
                appendFullText(scratch.stored.*kResultQuantities[k].member, plan_.separator, full);
                text = full;
            }
            if (plainResults_) {
                out_.rows.push_back(separator_);
                out_.rows.append(text);
            } else {
                field(text);
            }
        }

        out_.rows.push_back(separator_);
        const bool ok = pressed && outcome.boxes.empty();
        if (!pressed) {
            appendField(plan_.outputFormat, problem, out_.rows);
            if (plan_.plot)
                ++out_.plotOmissions.unreadable;
        } else if (ok) {
            out_.rows += "ok";
        } else {
            std::string& status = scratch.number;
            status.clear();
            for (std::size_t b = 0; b < outcome.boxes.size(); ++b) {
                if (b)
                    status += " | ";
                status += outcome.boxes[b].text;
            }
            appendField(plan_.outputFormat, status, out_.rows);
            if (plan_.plot)
                out_.plotOmissions.addStatus(status);
        }
        out_.rows.push_back('\n');
        ++out_.rowCount;

        // A row left out keeps its x with no values, so that its curves have
        // a gap there instead of a line across it.
        if (plan_.plot)
            plotPoint(entries, g, ok && results);
    }

    // Result k of the row just pressed as the plot reads it: the label's
    // text, or with full values the stored single; NaN where it is no
    // finite number.
    double resultValue(std::size_t k) const {
        if (!plan_.fullValues)
            return plotValue(scratch.outcome.results[k], plan_.separator);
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
    char separator_;
    bool plainResults_;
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
    out.rows.clear();
    out.diagnostics.clear();
    out.plot.assign(plan.plot ? plan.plot->curvesPerResult : 0, std::string{});
    out.rowCount = 0;
    out.unreadableRows = false;
    out.inputBytes = block.records && block.gridBegin == 0 ? block.records->size() : 0;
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
    if (!block.records) {
        writer.rows({}, {});
        return;
    }
    std::string_view rest = *block.records;
    std::uint64_t line = block.firstLine;
    std::string problem;
    while (!rest.empty()) {
        const std::size_t length = recordLength(block.format, rest, true).value_or(rest.size());
        const std::string_view record = rest.substr(0, length);
        rest.remove_prefix(length);

        std::vector<std::string_view>& fields = scratch.fields;
        const RecordProblem broken = splitRecord(block.format, record, fields, scratch.unquoted);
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
        writer.rows(fields, problem,
                    problem.empty() ? verbatimLine(block.format, plan, record) : "");
        // A TSV record is one line; a CSV one may hold more inside quotes.
        line += block.format.format == TableFormat::tsv
                    ? (record.ends_with('\n') ? 1 : 0)
                    : static_cast<std::uint64_t>(std::count(record.begin(), record.end(), '\n'));
    }
}

} // namespace vantrel::sweep
