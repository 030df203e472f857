// The output is the same whatever the number of threads: every row, in input
// order, across many blocks, with good, faulty and unreadable rows mixed. The
// output is written by a thread of its own: a slow reader of it gets every
// row while the input read ahead stays bounded, and a reader that goes away
// ends the run at once with the system's reason.

#include "sweep/Sweep.h"
#include "tests/support/SplitMix64.h"
#include "tests/sweep/SweepRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantrel::test {
namespace {

// Rows around the first worked design: some scaled, some with a text the
// entry rule refuses, a zero that faults, a negative under a root, or a
// field too many.
std::string mixedTable(std::size_t rows) {
    SplitMix64 random(20261221);
    std::string table = quantityHeader() + "\tid\n";
    const std::vector<std::string> base = tsvRows(example1Row())[0];
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::string> fields = base;
        const std::uint64_t pick = random.next();
        const std::size_t k = pick % 17;
        switch ((pick >> 8) % 8) {
        case 0:
            fields[k] = "abc";
            break;
        case 1:
            fields[k] = "0";
            break;
        case 2:
            fields[k] = "-" + fields[k];
            break;
        case 3:
            fields[k] = "1E39";
            break;
        default:
            fields[k] = std::to_string(1 + (pick >> 16) % 997) + "." + std::to_string(pick % 10);
        }
        for (const std::string& field : fields)
            table += field + "\t";
        table += "row" + std::to_string(r);
        if ((pick >> 32) % 101 == 0)
            table += "\textra";
        table += "\n";
    }
    return table;
}

TEST(Threads, OneAndManyThreadsWriteTheSameBytes) {
    const std::size_t rows = 30'000; // several blocks
    const std::string table = mixedTable(rows);
    const SweepRun one = runSweepOn({"--threads", "1"}, table);
    ASSERT_EQ(one.status, 1) << "the table holds rows with a field too many";
    const auto lines = tsvRows(one.out);
    ASSERT_EQ(lines.size(), rows + 1);
    std::size_t unreadable = 0;
    std::size_t faulty = 0;
    std::size_t fine = 0;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        EXPECT_EQ(lines[r][17], "row" + std::to_string(r - 1)) << "input order";
        const std::string& status = lines[r].back();
        unreadable += status.starts_with("line ");
        fine += status == "ok";
        faulty += status != "ok" && !status.starts_with("line ");
    }
    EXPECT_GT(unreadable, 0u);
    EXPECT_GT(faulty, 0u);
    EXPECT_GT(fine, 0u);

    for (const char* threads : {"2", "5", "16"}) {
        const SweepRun many = runSweepOn({"--threads", threads}, table);
        EXPECT_EQ(many.status, one.status) << threads;
        EXPECT_TRUE(many.out == one.out) << threads << " threads: other output";
        EXPECT_EQ(many.err, one.err) << threads;
    }
}

TEST(Threads, GridAloneIsOrderedOnManyThreads) {
    std::vector<std::string> arguments;
    const std::vector<std::string> base = tsvRows(example1Row())[0];
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    for (std::size_t k = 0; k < 17; ++k) {
        if (names[k] == "primaryTurns" || names[k] == "givenFrequency")
            continue;
        arguments.push_back("--set");
        arguments.push_back(names[k] + "=" + base[k]);
    }
    arguments.insert(arguments.end(),
                     {"--vary", "primaryTurns=1:200:150", "--vary", "givenFrequency=-10:100:100"});
    std::vector<std::string> single = arguments;
    single.insert(single.end(), {"--threads", "1"});
    arguments.insert(arguments.end(), {"--threads", "7"});
    const SweepRun one = runSweepOn(single);
    const SweepRun many = runSweepOn(arguments);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(tsvRows(one.out).size(), 1u + 150 * 100);
    EXPECT_TRUE(many.out == one.out);
}

// Rows of the first worked design, each named by its index.
std::string plainTable(std::size_t rows) {
    std::string table = quantityHeader() + "\tid\n";
    for (std::size_t r = 0; r < rows; ++r)
        table += example1Row() + "\tr" + std::to_string(r) + "\n";
    return table;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// Line numbers stay right across the reader's buffers (a few MiB here), in
// CSV also where quoted fields hold line ends.
TEST(Threads, LinesAreCountedAcrossReadBuffers) {
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    const std::vector<std::string> values = tsvRows(example1Row())[0];
    const auto joined = [](const std::vector<std::string>& fields, char separator) {
        std::string text;
        for (const std::string& field : fields)
            text += (text.empty() ? "" : std::string(1, separator)) + field;
        return text;
    };
    struct Case {
        const char* format;
        char separator;
        std::string note; // the last field of each record
        std::uint64_t linesPerRecord;
    };
    for (const Case& c : {Case{"tsv", '\t', "a note", 1}, Case{"csv", ',', "\"two\nlines\"", 2}}) {
        std::string table = joined(names, c.separator) + c.separator + "note\n";
        std::uint64_t line = 2;
        std::vector<std::uint64_t> broken;
        for (std::size_t r = 0; r < 80'000; ++r) {
            if (r % 9'973 == 9'972) {
                table += "1" + std::string(1, c.separator) + "2\n"; // too few fields
                broken.push_back(line);
                line += 1;
                continue;
            }
            table += joined(values, c.separator) + c.separator + c.note + "\n";
            line += c.linesPerRecord;
        }
        ASSERT_GT(table.size(), std::size_t{4} << 20) << "more than a few buffers";
        std::string expected;
        for (const std::uint64_t at : broken)
            expected += "vantrel-sweep: (standard input):" + std::to_string(at) +
                        ": 2 fields where the header has 18\n";
        for (const char* threads : {"1", "6"}) {
            const SweepRun run = runSweepOn({"--format", c.format, "--threads", threads}, table);
            EXPECT_EQ(run.status, 1) << c.format;
            EXPECT_EQ(run.err, expected) << c.format << " on " << threads << " threads";
        }
    }
}

// An output read slowly: until its reader begins, the sweep holds a bounded
// part of the input (the pipe feeding it stops taking bytes), and then every
// row comes, in order.
TEST(Threads, SlowReaderOfTheOutputGetsEveryRowAndTheInputHeldStaysBounded) {
    const std::size_t rows = 400'000;
    const std::string table = plainTable(rows);
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    std::atomic<std::size_t> fed{0};
    std::thread feeder([&] {
        for (std::string_view rest = table; !rest.empty();) {
            const ssize_t written =
                ::write(input[1], rest.data(), std::min<std::size_t>(rest.size(), 65536));
            if (written <= 0)
                break;
            rest.remove_prefix(static_cast<std::size_t>(written));
            fed += static_cast<std::size_t>(written);
        }
        ::close(input[1]);
    });
    const int err = ::memfd_create("err", MFD_CLOEXEC);
    int status = -1;
    std::thread sweep([&] {
        status = sweep::runSweep(std::vector<std::string>{"--threads", "4"},
                                 {input[0], output[1], err, false});
        ::close(output[1]);
    });
    // Until the bytes taken stand still for a while.
    std::size_t held = 0;
    for (int still = 0, tries = 0; still < 10 && tries < 1000; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::size_t now = fed.load();
        still = now == held ? still + 1 : 0;
        held = now;
    }
    // About the blocks in flight, the reader's buffer and the two pipes.
    EXPECT_LT(held, std::size_t{16} << 20) << "of " << table.size() << " bytes";
    std::string out;
    char buffer[16384];
    for (int reads = 0;; ++reads) {
        const ssize_t got = ::read(output[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(got));
        if (reads % 64 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sweep.join();
    feeder.join();
    ::close(input[0]);
    ::close(output[0]);
    ::lseek(err, 0, SEEK_SET);
    EXPECT_EQ(readAll(err), "");
    ::close(err);
    EXPECT_EQ(status, 0);
    const auto lines = tsvRows(out);
    ASSERT_EQ(lines.size(), rows + 1);
    for (std::size_t r = 1; r < lines.size(); ++r) {
        if (lines[r][17] != "r" + std::to_string(r - 1) || lines[r].back() != "ok") {
            ADD_FAILURE() << "row " << r << ": " << lines[r][17] << " " << lines[r].back();
            break;
        }
    }
}

// The output's reader goes away while the workers are busy: the run ends
// with status 3 and one line naming the output and the system's reason,
// however many threads it has.
TEST(Threads, OutputClosedByItsReaderEndsTheRun) {
    const std::string table = plainTable(100'000);
    const auto old = ::signal(SIGPIPE, SIG_IGN);
    for (const char* threads : {"1", "3", "16"}) {
        const int in = ::memfd_create("in", MFD_CLOEXEC);
        ASSERT_EQ(::write(in, table.data(), table.size()), static_cast<ssize_t>(table.size()));
        ::lseek(in, 0, SEEK_SET);
        int output[2];
        ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
        std::size_t taken = 0;
        std::thread reader([&] {
            char buffer[4096];
            while (taken < 200'000) {
                const ssize_t got = ::read(output[0], buffer, sizeof buffer);
                if (got <= 0)
                    break;
                taken += static_cast<std::size_t>(got);
            }
            ::close(output[0]);
        });
        const int err = ::memfd_create("err", MFD_CLOEXEC);
        const int status = sweep::runSweep(std::vector<std::string>{"--threads", threads},
                                           {in, output[1], err, false});
        ::close(output[1]);
        reader.join();
        ::lseek(err, 0, SEEK_SET);
        EXPECT_EQ(status, 3) << threads;
        EXPECT_EQ(readAll(err), "vantrel-sweep: standard output: Broken pipe\n") << threads;
        EXPECT_GE(taken, std::size_t{200'000}) << threads;
        ::close(err);
        ::close(in);
    }
    ::signal(SIGPIPE, old);
}

} // namespace
} // namespace vantrel::test
