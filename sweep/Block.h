#pragma once

// One piece of the work: whole records of the input (or none, when the grid
// alone makes the rows) crossed with a range of the grid's combinations,
// turned into the output's rows by one thread.

#include "sweep/RowPlan.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::sweep {

struct Block {
    std::string_view records; // whole records; empty: the grid alone makes the rows
    Dialect format;
    const std::string* fileName = nullptr; // for messages
    std::uint64_t firstLine = 0;           // of the first record
    std::uint64_t gridBegin = 0;
    std::uint64_t gridEnd = 0;
    // Set for a record longer than --max-record, which was not held: the
    // block is that one record, unreadable, and this is its first byte
    // past the limit.
    std::optional<Place> overLimit = std::nullopt;
    std::shared_ptr<const void> storage = nullptr; // keeps the reader's bytes of `records`
};

// The rows a plot leaves out, and why: only rows whose status is ok are
// drawn. The statuses are a few texts from the window's messages; past
// kMostStatuses distinct ones the rest are only counted.
struct PlotOmissions {
    static constexpr std::size_t kMostStatuses = 8;
    std::uint64_t unreadable = 0; // rows that could not be read as rows
    std::vector<std::pair<std::string, std::uint64_t>> statuses; // in the order met
    std::uint64_t otherStatuses = 0;

    std::uint64_t total() const;
    void addStatus(std::string_view status, std::uint64_t count = 1);
    void add(const PlotOmissions& other);
};

struct BlockOutput {
    std::string rows;              // in the output format
    std::string diagnostics;       // one line each for standard error
    std::vector<std::string> plot; // for each curve set: "x y1 y2 ...\n" lines
    PlotOmissions plotOmissions;
    std::uint64_t rowCount = 0;
    std::uint64_t inputBytes = 0; // of the records read for the first time
    bool unreadableRows = false;
};

// Fills `out` (its storage reused) with the rows of `block`.
void processBlock(const RowPlan& plan, const Block& block, BlockOutput& out);

} // namespace vantrel::sweep
