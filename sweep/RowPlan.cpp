/*
 * Settles, before rows are made, whether each input quantity comes from a table column, a --set
 * text or an axis of the --vary grid. makeRowPlan matches the options with the header and refuses
 * a quantity that has two sources or none. The caller then fills in the plan's outputFormat, which
 * outputHeader needs to write the column names. For a plot the plan also numbers the curves:
 * curveOf turns a grid combination into a curve's number, and curvePositions turns that number
 * back into axis positions.
 */
#include "sweep/RowPlan.h"

#include "sweep/HeaderHints.h"
#include "sweep/Options.h"
#include "sweep/Text.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

namespace vantrel::sweep {

namespace {

// "status" is compared by itself because outputHeader adds it separately, after the result
// quantities.
bool isOutputName(std::string_view name) {
    return name == "status" || resultNamed(name).has_value();
}

} // namespace

// Sources are taken in the order header, --set, --vary, and `given` marks each quantity as it
// finds one. A second source is thus caught when it turns up, and what is still unmarked at the
// end has none.
RowPlan makeRowPlan(const Options& options, const std::vector<std::string>* header,
                    const std::string& file, const std::vector<std::string>& places) {
    RowPlan plan;
    const std::string at = file.empty() ? std::string() : file + ":1: ";
    // Where a quantity's column is, for the message that it is given twice.
    std::array<std::string, kQuantityCount> columnAt;
    plan.separator = options.separator;
    plan.fullValues = options.fullValues;
    plan.recordLimit = options.recordLimit;
    std::array<bool, kQuantityCount> given{};

    if (header) {
        plan.columnCount = header->size();
        std::set<std::string_view> seen;
        for (std::size_t column = 0; column < header->size(); ++column) {
            const std::string& name = (*header)[column];
            const std::string place =
                file + ":" + (column < places.size() ? places[column] : "1") + ": ";
            // The set holds views into the header's own strings, which outlive it. This test comes
            // before the quantity lookup, so a quantity's column named twice is reported as a
            // repeated column.
            if (!seen.insert(name).second)
                throw UsageError(place + "the column " + quoted(name) + " appears twice");
            if (isOutputName(name))
                throw UsageError(place + "the column " + quoted(name) +
                                 " would repeat a column of the output");
            // A name that is no input quantity gets no entry and is no error: outputHeader still
            // copies it to the output.
            if (const std::optional<std::size_t> quantity = inputQuantityNamed(name)) {
                given[*quantity] = true;
                columnAt[*quantity] = place;
                plan.entries[*quantity] = {EntrySource::Kind::column, column};
            }
        }
    }
    for (std::size_t k = 0; k < options.sets.size(); ++k) {
        const SetOption& set = options.sets[k];
        if (given[set.quantity])
            throw UsageError(columnAt[set.quantity] + "the quantity " +
                             quoted(kInputQuantities[set.quantity].name) +
                             " is given twice, by this column and by --set");
        given[set.quantity] = true;
        // The index k serves both options.sets and plan.constants, because exactly one text is
        // pushed for each --set. Skipping one here would shift the later texts against their
        // entries.
        plan.entries[set.quantity] = {EntrySource::Kind::constant, k};
        plan.constants.push_back(set.text);
    }
    std::vector<Range> axes;
    for (std::size_t k = 0; k < options.varies.size(); ++k) {
        const VaryOption& vary = options.varies[k];
        if (given[vary.quantity])
            throw UsageError(columnAt[vary.quantity] + "the quantity " +
                             quoted(kInputQuantities[vary.quantity].name) +
                             " is given twice, by this column and by --vary");
        given[vary.quantity] = true;
        // As with the constants, k must stay the same in options.varies, axisQuantities and axes:
        // the plot part below goes from an entry's index back to options.varies.
        plan.entries[vary.quantity] = {EntrySource::Kind::axis, k};
        plan.axisQuantities.push_back(vary.quantity);
        axes.push_back(vary.range);
    }
    std::optional<Grid> grid = Grid::make(std::move(axes), options.separator);
    if (!grid)
        throw UsageError("--vary: the ranges make more than 2^64 combinations");
    plan.grid = std::move(*grid);

    // All the missing quantities are gathered before raising, so one message names them together.
    // A comma in the list means more than one name, which picks "quantities" over "quantity".
    std::string missing;
    std::vector<std::size_t> missingQuantities;
    for (std::size_t k = 0; k < given.size(); ++k) {
        if (!given[k]) {
            missing += (missing.empty() ? "" : ", ") + std::string(kInputQuantities[k].name);
            missingQuantities.push_back(k);
        }
    }
    if (!missing.empty()) {
        const std::string hints =
            header ? headerHints(*header, places, inputDialect(options, file), missingQuantities)
                   : std::string();
        throw UsageError(at + "no " + (header ? "column, " : "") +
                         "--set or --vary gives the quantit" +
                         (missing.find(',') == std::string::npos ? "y " : "ies ") + missing +
                         (hints.empty() ? "" : "; " + hints));
    }

    // An entry's default kind is column, so one left unfilled would pass for column 0 here. The
    // check above rules that out, so this step must stay after it. Going by k gives the order of
    // the quantities, not that of the options.
    for (std::size_t k = 0; k < kInputQuantities.size(); ++k) {
        if (plan.entries[k].kind != EntrySource::Kind::column)
            plan.addedQuantities.push_back(k);
    }

    if (options.plotX) {
        PlotPlan plot;
        plot.xQuantity = *options.plotX;
        plot.results = options.plotY;
        const EntrySource& x = plan.entries[plot.xQuantity];
        // When x is a column or a constant, logX stays false and no axis is skipped below, so
        // every axis of the grid splits the curves.
        if (x.kind == EntrySource::Kind::axis) {
            const Range& range = options.varies[x.index].range;
            plot.logX = range.geometric;
        }
        std::uint64_t curves = 1;
        for (std::size_t axis = 0; axis < plan.grid.axisCount(); ++axis) {
            if (x.kind == EntrySource::Kind::axis && x.index == axis)
                continue;
            plot.curveAxes.push_back(axis);
            curves *= plan.grid.axisSize(axis); // within 2^64: a part of the grid's size
        }
        // With 12 curves for each result, 5 results make 60 and pass, while 6 make 72 and are
        // refused. The product is formed only from at most 64 curves, so a huge grid cannot
        // overflow it.
        constexpr std::size_t kMostCurves = 64;
        // Past the bound the count of one result's curves tells enough.
        const std::uint64_t total = curves > kMostCurves ? curves : curves * plot.results.size();
        if (total > kMostCurves)
            throw UsageError("--plot: " + std::to_string(total) + " curves, more than " +
                             std::to_string(kMostCurves) +
                             " would fit one picture; vary fewer quantities or plot fewer results");
        // The cast loses nothing: more than 64 curves have already raised the error.
        plot.curvesPerResult = static_cast<std::size_t>(curves);
        plan.plot = std::move(plot);
    }
    return plan;
}

// Reads the positions as digits of a number whose bases are the axis sizes. With axes of 3 and 4
// values and positions 2 and 1, the curve is 2 * 4 + 1 = 9. Without curve axes it is 0.
std::size_t PlotPlan::curveOf(const Grid& grid, std::uint64_t combination) const {
    std::uint64_t curve = 0;
    for (const std::size_t axis : curveAxes)
        curve = curve * grid.axisSize(axis) + grid.position(combination, axis);
    return static_cast<std::size_t>(curve);
}

// Undoes curveOf by taking the digits off from the last axis to the first. For curve 9 on axes of
// 3 and 4 values, 9 % 4 gives position 1, and the remaining 9 / 4 = 2 gives position 2.
std::vector<std::size_t> PlotPlan::curvePositions(const Grid& grid, std::size_t curve) const {
    std::vector<std::size_t> positions(curveAxes.size());
    for (std::size_t a = curveAxes.size(); a-- > 0;) {
        const auto count = static_cast<std::size_t>(grid.axisSize(curveAxes[a]));
        positions[a] = curve % count;
        curve /= count;
    }
    return positions;
}

// `header` must be the one the plan was made from, or the added quantities would not complete its
// columns. The order is input columns, added quantities, results, status.
std::string outputHeader(const RowPlan& plan, const std::vector<std::string>* header) {
    std::string line;
    const char separator = fieldSeparator(plan.outputFormat);
    bool first = true;
    const auto add = [&](std::string_view name) {
        if (!first)
            line.push_back(separator);
        first = false;
        appendField(plan.outputFormat, name, line);
    };
    if (header) {
        for (const std::string& name : *header)
            add(name);
    }
    for (const std::size_t k : plan.addedQuantities)
        add(kInputQuantities[k].name);
    for (const ResultQuantity& result : kResultQuantities)
        add(result.name);
    add("status");
    line.push_back('\n');
    return line;
}

} // namespace vantrel::sweep
