#pragma once

// The plot of chosen results against one input quantity, drawn by gnuplot.
// The points go to private temporary files while the rows stream past, so
// memory stays flat; gnuplot runs as a child without a shell, and every text
// in its script is quoted so that no name or caption can become a command.

#include "sweep/Block.h"
#include "sweep/RowPlan.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::sweep {

class Plot {
public:
    // Raises UsageError when the temporary files cannot be made.
    explicit Plot(const RowPlan& plan);
    ~Plot();
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    void append(const BlockOutput& block);

    // Draws into `path` (.svg or .png); returns what went wrong, or nothing.
    std::string draw(const std::string& path);

private:
    std::string script(const std::string& path) const;

    const RowPlan& plan_;
    std::string folder_;
    std::vector<std::string> dataPaths_;
    std::vector<std::FILE*> data_;
};

// `text` as a gnuplot string literal: single quotes, inner quotes doubled,
// control characters made spaces.
std::string gnuplotQuoted(std::string_view text);

} // namespace vantrel::sweep
