#pragma once

// Where each of the seventeen entries of a row comes from, and what the
// output's columns are: fixed once the options and the header are known,
// then read by every thread.

#include "calc/ConverterQuantities.h"
#include "sweep/Grid.h"
#include "sweep/TableFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::sweep {

struct Options;

// The entries of one design: one for each input quantity.
inline constexpr std::size_t kQuantityCount = kInputQuantities.size();

struct EntrySource {
    enum class Kind { column, constant, axis } kind = Kind::column;
    std::size_t index = 0; // the column, the --set, or the --vary axis
};

struct PlotPlan {
    std::size_t xQuantity = 0;
    std::vector<std::size_t> results;
    // The axes that split the curves (every axis but the one along x), and
    // how many curves each result gets.
    std::vector<std::size_t> curveAxes;
    std::size_t curvesPerResult = 1;
    // x comes from a geometric --vary: a logarithmic axis (of -x where the
    // values are negative).
    bool logX = false;

    // The curves are numbered over curveAxes, the first slowest: the curve
    // of the grid's combination `combination`, and the position on each of
    // curveAxes that curve `curve` stands for.
    std::size_t curveOf(const Grid& grid, std::uint64_t combination) const;
    std::vector<std::size_t> curvePositions(const Grid& grid, std::size_t curve) const;
};

struct RowPlan {
    Dialect outputFormat;
    bool fullValues = false; // each result as its stored single, not as the window shows it
    char separator = '.';
    std::uint64_t recordLimit = 0; // --max-record
    std::size_t columnCount = 0;   // of the input table; 0 without one
    std::array<EntrySource, kQuantityCount> entries{};
    std::vector<std::string> constants;      // the --set texts
    Grid grid;                               // the --vary axes' texts
    std::vector<std::size_t> axisQuantities; // the quantity each axis of the grid varies
    // The quantities --set and --vary add after the input columns, in the
    // order of the quantities.
    std::vector<std::size_t> addedQuantities;
    std::optional<PlotPlan> plot;
};

// Matches the options against the header (nothing without an input table).
// `file` names the table for messages, `places` gives "LINE:COLUMN" of each
// header field. Raises
// UsageError for a quantity given twice, an output column repeated, or a
// quantity nothing gives.
RowPlan makeRowPlan(const Options& options, const std::vector<std::string>* header,
                    const std::string& file, const std::vector<std::string>& places);

// The output's header row, its line end included.
std::string outputHeader(const RowPlan& plan, const std::vector<std::string>* header);

} // namespace vantrel::sweep
