/*
 * Rewrites a single status line in place on a file descriptor and wipes it again. Row and byte
 * counts come in through update(), which drops most calls by time and turns the rest into a rate
 * and an estimate. shown_ records whether a line is on the screen, so erase() can be called at any
 * moment, as the destructor does.
 */
#include "sweep/Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace vantrel::sweep {

Progress::Progress(int fd, bool enabled, std::chrono::milliseconds delay, std::uint64_t totalRows,
                   std::uint64_t totalBytes)
    : fd_(fd), enabled_(enabled), delay_(delay), totalRows_(totalRows), totalBytes_(totalBytes) {}

Progress::~Progress() {
    erase();
}

void Progress::erase() {
    if (!shown_)
        return;
    shown_ = false;
    const char erase[] = "\r\033[K";
    [[maybe_unused]] const ssize_t written = ::write(fd_, erase, sizeof erase - 1);
}

void Progress::update(std::uint64_t rows, std::uint64_t bytes) {
    if (!enabled_)
        return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < delay_ || now - last_ < std::chrono::milliseconds(200))
        return;
    last_ = now;
    shown_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(rows) / seconds : 0;
    // Negative means no estimate. A known row total is preferred, bytes are the fallback: 25 of
    // 100 bytes after 10 s gives 10 * 75 / 25 = 30 s. std::min keeps the unsigned difference from
    // wrapping when the count passes the total.
    double left = -1;
    if (totalRows_ && rate > 0)
        left = static_cast<double>(totalRows_ - std::min(rows, totalRows_)) / rate;
    else if (totalBytes_ && bytes)
        left = seconds * static_cast<double>(totalBytes_ - std::min(bytes, totalBytes_)) /
               static_cast<double>(bytes);
    char line[160];
    int length = std::snprintf(line, sizeof line, "\r%llu rows, %.0f rows/s",
                               static_cast<unsigned long long>(rows), rate);
    if (left >= 0)
        length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                                ", %.0f s left", left);
    length +=
        std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), "\033[K");
    [[maybe_unused]] const ssize_t written = ::write(fd_, line, static_cast<std::size_t>(length));
}

} // namespace vantrel::sweep
