#pragma once

// One piece of the work: whole records of the input (or none, when the grid
// alone makes the rows) crossed with a range of the grid's combinations,
// turned into the output's rows by one thread.

#include "sweep/RowPlan.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::sweep {

struct Block {
    std::shared_ptr<const std::string> records; // null: the grid alone makes the rows
    Dialect format;
    const std::string* fileName = nullptr; // for messages
    std::uint64_t firstLine = 0;           // of the first record
    std::uint64_t gridBegin = 0;
    std::uint64_t gridEnd = 0;
    // Set for a record longer than --max-record, which was not held: the
    // block is that one record, unreadable, and this is its first byte
    // past the limit.
    std::optional<Place> overLimit = std::nullopt;
};

struct BlockOutput {
    std::string rows;              // in the output format
    std::string diagnostics;       // one line each for standard error
    std::vector<std::string> plot; // for each curve set: "x y1 y2 ...\n" lines
    std::uint64_t rowCount = 0;
    std::uint64_t inputBytes = 0; // of the records read for the first time
    bool unreadableRows = false;
};

// Fills `out` (its storage reused) with the rows of `block`.
void processBlock(const RowPlan& plan, const Block& block, BlockOutput& out);

} // namespace vantrel::sweep
