// What the sweep does with the files it is given and the ones it writes:
// nothing a user has is lost, and no failure is told in a library's words.

#include "sweep/Sweep.h"
#include "tests/sweep/SweepRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::test {
namespace {

const std::string kTable = quantityHeader() + "\tid\n" + example1Row() + "\tr1\n";

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The output named by another name of one of the inputs is refused before
// anything is read, and the input stays whole.
TEST(NothingLost, OutputThatIsAnInputIsRefused) {
    TemporaryFolder folder;
    const std::string input = folder.write("t.tsv", kTable);
    ASSERT_EQ(::link(input.c_str(), folder.path("hard.tsv").c_str()), 0);
    ASSERT_EQ(::symlink(input.c_str(), folder.path("soft.tsv").c_str()), 0);
    for (const std::string name : {"t.tsv", "hard.tsv", "soft.tsv"}) {
        const SweepRun run = runSweepOn({"-o", folder.path(name), input});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err, "vantrel-sweep: " + input + ": the input is also the output (-o " +
                               folder.path(name) + "); write the table to another file\n");
        EXPECT_EQ(readFile(input), kTable) << name;
    }
}

// Standard output appended to the input would read its own rows forever.
TEST(NothingLost, StandardOutputThatIsTheInputIsRefused) {
    TemporaryFolder folder;
    const std::string input = folder.write("t.tsv", kTable);
    const int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(input.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int err = ::memfd_create("err", MFD_CLOEXEC);
    const std::vector<std::string> arguments;
    EXPECT_EQ(sweep::runSweep(arguments, {in, out, err, false}), 2);
    ::close(in);
    ::close(out);
    ::close(err);
    EXPECT_EQ(readFile(input), kTable);
}

// An existing output is replaced whole, keeping its mode, and nothing else
// is left in its folder; through a symbolic link the file it names is
// replaced and the link stays.
TEST(NothingLost, OutputReplacedWholeWithItsMode) {
    TemporaryFolder folder;
    const std::string input = folder.write("in.tsv", kTable);
    const std::string target = folder.write("out.tsv", "old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("out.tsv", folder.path("link.tsv").c_str()), 0);
    const std::string expected = runSweepOn({input}).out;
    for (const std::string name : {"out.tsv", "link.tsv"}) {
        folder.write("out.tsv", "old\n");
        const SweepRun run = runSweepOn({"-o", folder.path(name), input});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readFile(target), expected) << name;
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
        ASSERT_EQ(::lstat(folder.path("link.tsv").c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << name;
        EXPECT_EQ(namesIn(folder.path("")),
                  (std::set<std::string>{"in.tsv", "link.tsv", "out.tsv"}));
    }
}

// A full disk is the system's failure: status 3, one line naming the
// output and the system's reason.
TEST(NothingLost, FullStandardOutputIsASystemFailure) {
    const int in = ::memfd_create("in", MFD_CLOEXEC);
    ASSERT_EQ(::write(in, kTable.data(), kTable.size()), static_cast<ssize_t>(kTable.size()));
    ::lseek(in, 0, SEEK_SET);
    const int out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(out, 0);
    const int err = ::memfd_create("err", MFD_CLOEXEC);
    const std::vector<std::string> arguments;
    EXPECT_EQ(sweep::runSweep(arguments, {in, out, err, false}), 3);
    ::lseek(err, 0, SEEK_SET);
    char text[256] = {};
    const ssize_t got = ::read(err, text, sizeof text - 1);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              "vantrel-sweep: standard output: No space left on device\n");
    ::close(in);
    ::close(out);
    ::close(err);
}

// Files are opened one at a time: more files than descriptors are read, as
// cat reads them.
TEST(NothingLost, MoreFilesThanDescriptors) {
    TemporaryFolder folder;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    std::vector<std::string> files;
    for (int k = 0; k < 200; ++k)
        files.push_back(folder.write("t" + std::to_string(k) + ".tsv", kTable));
    rlimit few = old;
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    const SweepRun run = runSweepOn(files);
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tsvRows(run.out).size(), 201u);
}

// One --vary of a trillion values begins writing at once, its values
// computed as the rows are made; a reader that stops early ends the run.
TEST(NothingLost, HugeVaryStartsAtOnce) {
    std::vector<std::string> arguments{"--threads", "2", "--vary",
                                       "primaryTurns=1:1000:1000000000000"};
    const std::vector<std::string> names{
        "loadCurrent",       "loadVoltage",           "efficiencyPercent",  "supplyVoltage",
        "saturationVoltage", "currentGain",           "baseEmitterVoltage", "givenFrequency",
        "baseWindingTurns",  "coreOuterDiameter",     "coreInnerDiameter",  "coreHeight",
        "corePermeability",  "baseEmitterResistance", "coreMaxInduction",   "coreFillFactor"};
    const std::vector<std::string> values{"1", "12", "80", "24", "0.5",    "20", "0.8", "25",
                                          "4", "10", "6",  "3",  "0.0025", "5",  "0.3", "100"};
    for (std::size_t k = 0; k < names.size(); ++k) {
        arguments.push_back("--set");
        arguments.push_back(names[k] + "=" + values[k]);
    }
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    std::string head;
    std::thread reader([&] {
        char buffer[4096];
        while (head.size() < 100000) {
            const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(pipe[0]);
    });
    const auto old = ::signal(SIGPIPE, SIG_IGN);
    const int err = ::memfd_create("err", MFD_CLOEXEC);
    const int status = sweep::runSweep(arguments, {0, pipe[1], err, false});
    ::signal(SIGPIPE, old);
    ::close(pipe[1]);
    reader.join();
    ::lseek(err, 0, SEEK_SET);
    char text[256] = {};
    const ssize_t got = ::read(err, text, sizeof text - 1);
    ::close(err);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              "vantrel-sweep: standard output: Broken pipe\n");
    const auto rows = tsvRows(head);
    ASSERT_GT(rows.size(), 3u);
    EXPECT_EQ(rows[0][9], "primaryTurns");
    EXPECT_EQ(rows[1][9], "1");
    EXPECT_EQ(rows[2][9], "1.000000000999");
    EXPECT_EQ(rows[1].back(), "ok");
}

// A header that never ends (here: /dev/zero) is cut off at the record limit.
TEST(NothingLost, EndlessHeaderIsCutOffAtTheLimit) {
    const int in = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    const int out = ::memfd_create("out", MFD_CLOEXEC);
    const int err = ::memfd_create("err", MFD_CLOEXEC);
    const std::vector<std::string> arguments{"--max-record", "1M"};
    EXPECT_EQ(sweep::runSweep(arguments, {in, out, err, false}), 2);
    ::lseek(err, 0, SEEK_SET);
    char text[256] = {};
    const ssize_t got = ::read(err, text, sizeof text - 1);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              "vantrel-sweep: (standard input):1:1: the header is longer than 1048576 bytes "
              "(--max-record)\n");
    ::close(in);
    ::close(out);
    ::close(err);
}

// The number of combinations is checked before any value is made.
TEST(NothingLost, MoreThan2To64CombinationsIsAUsageError) {
    const SweepRun run =
        runSweepOn({"--vary", "primaryTurns=1:2:4294967296", "--vary", "coreHeight=1:2:4294967297"},
                   "id\nr1\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vantrel-sweep: --vary: the ranges make more than 2^64 combinations\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace vantrel::test
