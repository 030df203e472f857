#pragma once

// The whole of vantrel-sweep behind its command line, on file descriptors,
// so that the tests can run it in their own process.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vantrel::sweep {

struct Streams {
    int in = 0;
    int out = 1;
    int err = 2;
    bool errIsTerminal = false; // progress is shown only then
    std::chrono::milliseconds progressDelay{1000};
    // Where given, told the rows written so far after each block, by the
    // thread that writes the output (the calling one with --threads 1): a
    // page shows them where a terminal has the progress line.
    std::function<void(std::uint64_t rows)> rowsDone{};
};

// Runs the arguments after the program's name; returns the exit status:
// 0 every row read, 1 some row unreadable, 2 a usage error.
int runSweep(std::span<const std::string> arguments, const Streams& streams);

} // namespace vantrel::sweep
