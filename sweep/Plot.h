#pragma once

// The plot of chosen results against one input quantity, drawn by gnuplot.
// The points go to private temporary files while the rows stream past, so
// memory stays flat until the picture is drawn; gnuplot runs as a child
// without a shell, under a deadline, and every text in its script is quoted
// so that no name or caption can become a command.
//
// What the picture shows: results of one unit share a y axis; two units get
// the left and the right axis; more units get a panel each, stacked over one
// x axis. Each curve runs in order of x (on a logarithmic axis where x is a
// geometric --vary), has its own dashes and point shape, and its legend entry,
// outside the data, names its axis. Only rows whose status is ok are drawn;
// the note under the plot says how many were left out and why.

#include "sweep/Block.h"
#include "sweep/RemovedOnSignal.h"
#include "sweep/RowPlan.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::sweep {

class Plot {
public:
    // Raises SystemError when the temporary folder or files cannot be made.
    explicit Plot(const RowPlan& plan);
    ~Plot();
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    void append(const BlockOutput& block);

    // Draws into `path` (.svg or .png), which is replaced only by a whole
    // picture. Returns what went wrong, or nothing: gnuplot missing, failing,
    // or still running after `timeout` (then it is ended with its process
    // group).
    std::string draw(const std::string& path, std::chrono::milliseconds timeout);

private:
    struct Extent; // what the points span, found while they are put in order
    std::string orderPoints(Extent& extent);
    std::string script(const std::string& picture, const Extent& extent) const;
    std::string runGnuplot(const std::string& scriptPath, std::chrono::milliseconds timeout);

    const RowPlan& plan_;
    std::string folder_;
    std::optional<RemovedOnSignal> folderCleanup_;
    std::vector<std::string> dataPaths_;
    std::vector<std::FILE*> data_;
    std::uint64_t rows_ = 0;
    std::uint64_t withoutX_ = 0; // rows with values that have no number for x
    PlotOmissions omissions_;
};

// `text` as a gnuplot string literal: single quotes, inner quotes doubled,
// control characters made spaces.
std::string gnuplotQuoted(std::string_view text);

// The unit of result `k` (an index into kResultQuantities), which decides
// the axis it is drawn on.
std::string_view resultUnit(std::size_t k);

} // namespace vantrel::sweep
