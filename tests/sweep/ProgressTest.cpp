// Progress goes to standard error only when it is a terminal, and the line
// is gone once the job ends; a pipe or file gets nothing.

#include "sweep/Sweep.h"
#include "tests/sweep/SweepRun.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantrel::test {
namespace {

// Pairs each name in the header with the value at the same position in the example row and fixes
// it with --set. Only primaryTurns is left out, because --vary runs it through 20,000 values,
// which makes a grid of 20,000 rows without any input table.
std::vector<std::string> gridArguments() {
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    const std::vector<std::string> values = tsvRows(example1Row())[0];
    std::vector<std::string> arguments;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k] == "primaryTurns")
            continue;
        arguments.push_back("--set");
        arguments.push_back(names[k] + "=" + values[k]);
    }
    // The thread count has to stay last: RowsDoneToldAfterEachBlock replaces it through back().
    arguments.insert(arguments.end(), {"--vary", "primaryTurns=1:100:20000", "--threads", "2"});
    return arguments;
}

TEST(Progress, ShownOnATerminalAndErasedAtTheEnd) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const int out = ::memfd_create("out", MFD_CLOEXEC);
    ASSERT_GE(out, 0);
    // The terminal's buffer is small: what the sweep writes is read as it goes.
    std::string shown;
    // The reader alone touches shown until it is joined, so the string needs no lock.
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            pollfd ready{master, POLLIN, 0};
            // Five seconds without output end the reader, so a sweep that never erases its line
            // fails the expectations below instead of hanging the join.
            if (::poll(&ready, 1, 5000) <= 0)
                return;
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0)
                return;
            shown.append(buffer, static_cast<std::size_t>(got));
            // The search from position 1 asks for an erase sequence with something before it: a
            // lone one at the very start does not end the reading.
            if (shown.find("\r\033[K", 1) != std::string::npos && shown.ends_with("\r\033[K"))
                return;
        }
    });
    // The slave side stands in for standard error and the table goes to the memory file, so shown
    // holds only what is written to the terminal.
    const int status =
        sweep::runSweep(gridArguments(), {0, out, slave, true, std::chrono::milliseconds(0)});
    reader.join();
    ::close(slave);
    ::close(master);
    ::close(out);
    EXPECT_EQ(status, 0);
    EXPECT_NE(shown.find(" rows, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" rows/s"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" s left"), std::string::npos) << "the grid's size is known: " << shown;
    EXPECT_TRUE(shown.ends_with("\r\033[K")) << "the progress line is erased at the end";
}

// A message never lands on the progress line: the line is erased first,
// and the message starts a line of its own.
TEST(Progress, ErasedBeforeEachMessage) {
    // Rows 8,999, 17,999, 26,999 and 35,999 get two fields instead of a full row. These four are
    // the messages counted at the end and the reason for status 1.
    std::string table = quantityHeader() + "\n";
    for (int row = 0; row < 40'000; ++row)
        table += (row % 9'000 == 8'999 ? "1\t2" : example1Row()) + "\n";
    const int in = ::memfd_create("in", MFD_CLOEXEC);
    const int out = ::memfd_create("out", MFD_CLOEXEC);
    const int err = ::memfd_create("err", MFD_CLOEXEC);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    ASSERT_GE(err, 0);
    ASSERT_EQ(::write(in, table.data(), table.size()), static_cast<ssize_t>(table.size()));
    ::lseek(in, 0, SEEK_SET);
    const std::vector<std::string> arguments{"--threads", "1"};
    const int status =
        sweep::runSweep(arguments, {in, out, err, true, std::chrono::milliseconds(0)});
    // Reading at offset 0 with pread works wherever the sweep left the file's position. At most 64
    // KiB are taken, so messages beyond that would not be counted.
    std::string shown(1 << 16, '\0');
    shown.resize(static_cast<std::size_t>(::pread(err, shown.data(), shown.size(), 0)));
    ::close(in);
    ::close(out);
    ::close(err);
    EXPECT_EQ(status, 1);
    ASSERT_NE(shown.find(" rows/s"), std::string::npos) << "the progress was shown: " << shown;
    std::size_t messages = 0;
    for (std::size_t at = shown.find("vantrel-sweep: "); at != std::string::npos;
         at = shown.find("vantrel-sweep: ", at + 1)) {
        ++messages;
        const std::string before = shown.substr(0, at);
        EXPECT_TRUE(before.empty() || before.ends_with("\n") || before.ends_with("\r\033[K"))
            << "message " << messages << " after " << before.substr(before.rfind('\r'));
        // Looks back for the latest progress text before this message and requires an erase
        // sequence between the two. A message that comes before any progress has nothing to check.
        const std::size_t progress = before.rfind(" rows/s");
        if (progress != std::string::npos) {
            EXPECT_NE(before.find("\r\033[K", progress), std::string::npos)
                << "the line shown last is erased before message " << messages;
        }
    }
    EXPECT_EQ(messages, 4u) << shown;
}

// The same grid shows progress in the terminal test; here runSweepOn passes a memory file for the
// messages and false for the flag that is true there.
TEST(Progress, NothingWhenStandardErrorIsNoTerminal) {
    const SweepRun run = runSweepOn(gridArguments());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// The page's worker is told the rows written after each block, in order,
// the last count every row; on one thread, on the calling thread, which is
// all the page's WebAssembly has.
TEST(Progress, RowsDoneToldAfterEachBlock) {
    for (const char* threads : {"1", "3"}) {
        std::vector<std::string> arguments = gridArguments();
        arguments.back() = threads;
        const int out = ::memfd_create("out", MFD_CLOEXEC);
        const int err = ::memfd_create("err", MFD_CLOEXEC);
        ASSERT_GE(out, 0);
        ASSERT_GE(err, 0);
        std::vector<std::uint64_t> told;
        const std::thread::id caller = std::this_thread::get_id();
        bool elsewhere = false;
        sweep::Streams streams{0, out, err, false};
        // With three threads the call may come from a thread other than the caller's. Neither told
        // nor elsewhere is locked, so the test counts on calls that do not overlap and are over
        // when runSweep returns.
        streams.rowsDone = [&](std::uint64_t rows) {
            told.push_back(rows);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        };
        EXPECT_EQ(sweep::runSweep(arguments, streams), 0) << threads;
        ::close(out);
        ::close(err);
        ASSERT_GE(told.size(), 4u) << threads; // 20,000 rows: five blocks
        EXPECT_EQ(told.back(), 20000u) << threads;
        // Sorted and without equal neighbours together mean strictly rising: 4, 8, 8 would pass
        // the first check and fail the second.
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << threads;
        EXPECT_EQ(std::adjacent_find(told.begin(), told.end()), told.end()) << threads;
        // The string_view makes this a comparison of the text, not of two pointers.
        if (threads == std::string_view("1")) {
            EXPECT_FALSE(elsewhere);
        }
    }
}

} // namespace
} // namespace vantrel::test
