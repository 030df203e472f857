#pragma once

// Rows done, rows per second and time left on standard error, for a person
// watching a terminal: only when `enabled` (standard error is a terminal)
// and once the job has run for `delay`. The line is erased before any
// message and at the end, so that a message starts a line of its own.

#include <chrono>
#include <cstdint>

namespace vantrel::sweep {

class Progress {
public:
    // totalRows or totalBytes, where known (0: unknown), give the time left.
    Progress(int fd, bool enabled, std::chrono::milliseconds delay, std::uint64_t totalRows,
             std::uint64_t totalBytes);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::uint64_t rows, std::uint64_t bytes);
    // Erases the line, where it is shown, until the next update.
    void erase();

private:
    using Clock = std::chrono::steady_clock;
    int fd_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::milliseconds delay_;
    std::uint64_t totalRows_;
    std::uint64_t totalBytes_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_{};
};

} // namespace vantrel::sweep
