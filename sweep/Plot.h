#pragma once

// The plot of chosen results against one input quantity, drawn by gnuplot
// or written as JSON for another program to draw (the page's chart). The
// points go to private temporary files while the rows stream past, so
// memory stays flat until the picture is drawn; gnuplot runs as a child
// without a shell, under a deadline, and every text in its script is quoted
// so that no name or caption can become a command.
//
// What the picture shows: results of one unit share a y axis; two units get
// the left and the right axis; more units get a panel each, stacked over one
// x axis. Each curve runs in order of x (on a logarithmic axis where x is a
// geometric --vary), has its own dashes and point shape, and its legend entry,
// outside the data, names its axis. Only rows whose status is ok are drawn;
// the note under the plot says how many were left out and why. A plot keeps
// a bounded number of points: past it, each curve keeps every second row, then
// every fourth, and so on, and the note says so.

#include "sweep/Block.h"
#include "sweep/RemovedOnSignal.h"
#include "sweep/RowPlan.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::sweep {

// What a plot shows, worked out once from the plan and the points kept:
// gnuplot's script and the JSON are both written from it, so that the
// picture and the page's chart cannot differ in what they draw.
struct PlotDescription {
    enum class Scale {
        linear,
        logarithmic,        // every x is positive
        logarithmicOfMinus, // every x is negative: logarithmic in -x
    };
    struct Axis {
        std::string_view unit;
        bool right = false; // the panel's second axis
        bool empty = false; // no curve on it has a value: drawn over [0, 1]
    };
    struct Panel {
        std::vector<Axis> axes;         // one unit each, the left one first
        std::vector<std::string> title; // a line for each result: its caption
    };
    // One line of the picture: a result over one curve set.
    struct Curve {
        std::size_t panel = 0;
        std::size_t axis = 0;   // in the panel's axes
        std::size_t result = 0; // index into kResultQuantities
        std::size_t column = 0; // its values in the curve set (position in PlotPlan::results)
        std::size_t set = 0;    // its curve set
        // The input quantity and the value of each varied quantity that
        // splits the curves.
        std::vector<std::pair<std::size_t, std::string>> values;
        bool drawn = false; // at least one of its points has a value
        std::string title;  // the legend entry
        // Its look, unlike its neighbours': indices into a palette of 8
        // colours, 5 dash patterns and 9 point shapes; a result's later
        // curve sets are drawn thinner and smaller, so that curves that
        // coincide still show.
        std::size_t colour = 0, dash = 0, shape = 0;
        double lineWidth = 1, pointSize = 1;
    };
    // The points of one curve set in order of x; a value is NaN where the
    // curve has a gap (a row left out, or no number).
    struct Points {
        std::vector<double> x;
        std::vector<std::vector<double>> y; // by column
    };
    std::size_t xQuantity = 0; // index into kInputQuantities
    std::string xCaption;      // the caption, with the part of a shared one
    Scale xScale = Scale::linear;
    std::optional<double> xLow, xHigh; // of the points drawn
    std::vector<Panel> panels;         // stacked, the lowest labels x
    std::vector<Curve> curves;         // panel by panel, in drawing order
    std::vector<Points> sets;          // by curve set
    std::uint64_t rows = 0;            // that came past
    std::uint64_t leftOut = 0;         // of them, not drawn
    std::uint64_t every = 1;           // each curve keeps every this many of its rows
    std::uint64_t mostPoints = 0;      // the plot's bound
    std::vector<std::string> note;     // the lines under the plot
};

class Plot {
public:
    // The points a plot keeps at most over all its curves when the results
    // are `results`: a bound on the numbers held, x and each result's y.
    static constexpr std::uint64_t kMostValues = std::uint64_t{1} << 20;
    static std::uint64_t mostPoints(std::size_t results);

    // Raises SystemError when the temporary folder or files cannot be made.
    // `mostPoints` is the bound, 0 for mostPoints(results).
    explicit Plot(const RowPlan& plan, std::uint64_t mostPoints = 0);
    ~Plot();
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    void append(const BlockOutput& block);

    // Draws into `path` (.svg or .png), which is replaced only by a whole
    // picture, or writes the description as JSON (.json) the same way.
    // Returns what went wrong, or nothing: gnuplot missing, failing, or still
    // running after `timeout` (then it is ended with its process group).
    std::string draw(const std::string& path, std::chrono::milliseconds timeout);

    // What draw() would draw; ends the appending. Raises SystemError when
    // the points cannot be read back.
    PlotDescription describe();

private:
    std::string keep(std::size_t curve, std::string_view lines);
    std::string thin();
    std::string describe(PlotDescription& description);
    std::string orderPoints(PlotDescription& description);
    std::string runGnuplot(const std::string& scriptPath, std::chrono::milliseconds timeout);

    const RowPlan& plan_;
    std::string folder_;
    std::optional<RemovedOnSignal> folderCleanup_;
    std::vector<std::string> dataPaths_;
    std::vector<std::FILE*> data_;
    std::vector<std::uint64_t> seen_; // points met, by curve set
    std::uint64_t kept_ = 0;          // points in the files
    std::uint64_t mostPoints_ = 0;
    std::uint64_t every_ = 1;
    std::uint64_t rows_ = 0;
    std::uint64_t withoutX_ = 0; // rows with values that have no number for x
    PlotOmissions omissions_;
    std::string problem_; // of writing the points, told by draw()
};

// gnuplot's script for `description`, drawing into `picture` from the files
// `dataPaths` (one for each curve set: x and the values by column).
std::string gnuplotScript(const PlotDescription& description, const std::string& picture,
                          const std::vector<std::string>& dataPaths);

// `description` as one JSON object (UTF-8): what other programs need to draw
// the same plot. Gaps are null.
std::string plotJson(const PlotDescription& description);

// `text` as a gnuplot string literal: single quotes, inner quotes doubled,
// control characters made spaces.
std::string gnuplotQuoted(std::string_view text);

// The unit of result `k` (an index into kResultQuantities), which decides
// the axis it is drawn on.
std::string_view resultUnit(std::size_t k);

} // namespace vantrel::sweep
