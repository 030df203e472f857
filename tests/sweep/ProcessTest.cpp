// The program as a process, where only a process shows what happens: a
// signal in the middle of a run, standard descriptors closed by the caller,
// limits the system sets on file size and address space.

#include "tests/sweep/SweepRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantrel::test {
namespace {

struct Child {
    std::vector<std::string> arguments;
    int in = -1;  // -1: /dev/null
    int out = -1; // -1: /dev/null
    int err = -1; // -1: /dev/null
    bool closeErr = false;
    std::optional<rlim_t> fileSize = std::nullopt;
    std::optional<rlim_t> addressSpace = std::nullopt;
};

pid_t start(const Child& child) {
    std::vector<char*> argv{const_cast<char*>(VANTREL_SWEEP_PROGRAM)};
    for (const std::string& argument : child.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(child.in >= 0 ? child.in : null, 0);
    ::dup2(child.out >= 0 ? child.out : null, 1);
    ::dup2(child.err >= 0 ? child.err : null, 2);
    if (child.closeErr)
        ::close(2);
    for (int fd = 3; fd < 1024; ++fd)
        ::close(fd);
    if (child.fileSize) {
        const rlimit limit{*child.fileSize, *child.fileSize};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (child.addressSpace) {
        const rlimit limit{*child.addressSpace, *child.addressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(argv[0], argv.data());
    _exit(127);
}

int finish(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

int run(const Child& child) {
    return finish(start(child));
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

int openFile(const std::string& path, int flags) {
    return ::open(path.c_str(), flags | O_CLOEXEC, 0644);
}

std::string table(std::size_t rows) {
    std::string text = quantityHeader() + "\tid\n";
    for (std::size_t r = 0; r < rows; ++r)
        text += example1Row() + "\tr" + std::to_string(r) + "\n";
    return text;
}

// True when the process was built for AddressSanitizer, whose shadow memory
// no address-space limit leaves room for.
bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

class Signals : public ::testing::TestWithParam<int> {};

// A signal in the middle of a run: the temporary file goes, the old table
// stays, and the process ends as the signal ends it.
TEST_P(Signals, LeaveAnExistingOutputAsItWas) {
    const int signal = GetParam();
    TemporaryFolder folder;
    const std::string output = folder.write("out.tsv", "old\n");
    const std::string fifo = folder.path("in.tsv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid = start({{"-o", output, fifo}});
    const int writer = openFile(fifo, O_WRONLY); // waits for the program to open it
    ASSERT_GE(writer, 0);
    // More than the program reads at once before its first rows.
    const std::string rows = table(10000);
    for (std::string_view rest = rows; !rest.empty();) {
        const ssize_t written = ::write(writer, rest.data(), rest.size());
        ASSERT_GT(written, 0);
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // Until the program has begun its output, wherever it writes it.
    bool begun = false;
    for (int tries = 0; tries < 6000 && !begun; ++tries) {
        begun = namesIn(folder.path("")).size() > 2 || readFile(output) != "old\n";
        if (!begun)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(begun) << "the program wrote nothing";
    ::kill(pid, signal);
    const int status = finish(pid);
    ::close(writer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_EQ(readFile(output), "old\n");
    EXPECT_EQ(namesIn(folder.path("")), (std::set<std::string>{"in.tsv", "out.tsv"}));
}

INSTANTIATE_TEST_SUITE_P(Process, Signals, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGPIPE),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// With standard error closed the output file would be descriptor 2 and
// receive the messages.
TEST(Process, ClosedStandardErrorKeepsMessagesOutOfTheTable) {
    TemporaryFolder folder;
    const std::string input =
        folder.write("in.tsv", table(2) + "1\t2\n"); // the last row has too few fields
    const std::string output = folder.path("out.tsv");
    const int in = openFile(input, O_RDONLY);
    Child child{{"-o", output}};
    child.in = in;
    child.closeErr = true;
    const int status = run(child);
    ::close(in);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    const std::string written = readFile(output);
    EXPECT_EQ(written.find("vantrel-sweep"), std::string::npos) << written;
    EXPECT_EQ(tsvRows(written).size(), 4u);
}

// A file that grows past its size limit, as on a full disk: the old table
// stays, no temporary file is left, and one line says why, also while the
// workers are busy with the blocks after the one that failed.
TEST(Process, OutputPastTheFileSizeLimitLeavesTheOldTable) {
    TemporaryFolder folder;
    const std::string input = folder.write("in.tsv", table(40000));
    const std::string output = folder.write("out.tsv", "old\n");
    const std::string errors = folder.path("err.txt");
    for (const std::vector<std::string>& threads :
         {std::vector<std::string>{}, {"--threads", "1"}, {"--threads", "16"}}) {
        const int err = openFile(errors, O_WRONLY | O_CREAT | O_TRUNC);
        Child child{threads};
        child.arguments.insert(child.arguments.end(), {"-o", output, input});
        child.err = err;
        child.fileSize = 64 * 1024;
        const int status = run(child);
        ::close(err);
        const std::string with = threads.empty() ? "default" : threads[1];
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
            << "status " << status << ", threads " << with;
        EXPECT_EQ(readFile(errors), "vantrel-sweep: " + output + ": File too large\n") << with;
        EXPECT_EQ(readFile(output), "old\n") << with;
        EXPECT_EQ(namesIn(folder.path("")), (std::set<std::string>{"err.txt", "in.tsv", "out.tsv"}))
            << with;
    }
}

// Threads the system cannot start (here: no address space for their stacks)
// are done without: one warning, the same output.
TEST(Process, ThreadsThatCannotStartAreDoneWithout) {
    if (sanitized())
        GTEST_SKIP() << "an address-space limit leaves no room for the sanitizer";
    TemporaryFolder folder;
    const std::string input = folder.write("in.tsv", table(3000));
    const std::string alone = folder.path("alone.tsv");
    const std::string many = folder.path("many.tsv");
    const std::string errors = folder.path("err.txt");
    ASSERT_EQ(run({{"--threads", "1", "-o", alone, input}}), 0);
    const int err = openFile(errors, O_WRONLY | O_CREAT | O_TRUNC);
    Child child{{"--threads", "1024", "-o", many, input}};
    child.err = err;
    child.addressSpace = rlim_t{400} << 20;
    const int status = run(child);
    ::close(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::string warning = readFile(errors);
    EXPECT_TRUE(warning.starts_with("vantrel-sweep: warning: ")) << warning;
    EXPECT_NE(warning.find(" of 1024 threads started ("), std::string::npos) << warning;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    EXPECT_EQ(readFile(many), readFile(alone));
}

// Memory that runs out is the system's failure, said in its words, not a
// library's.
TEST(Process, MemoryThatRunsOutIsASystemFailure) {
    if (sanitized())
        GTEST_SKIP() << "an address-space limit leaves no room for the sanitizer";
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    TemporaryFolder folder;
    const std::string errors = folder.path("err.txt");
    const int err = openFile(errors, O_WRONLY | O_CREAT | O_TRUNC);
    Child child{{"--max-record", "1G"}};
    child.in = pipe[0];
    child.err = err;
    child.addressSpace = rlim_t{160} << 20;
    const pid_t pid = start(child);
    ::close(pipe[0]);
    ::close(err);
    // A header, then one field of 400 MB: more than the address space.
    const auto old = ::signal(SIGPIPE, SIG_IGN);
    const std::string header = quantityHeader() + "\tid\n" + example1Row() + "\t";
    bool open = ::write(pipe[1], header.data(), header.size()) > 0;
    const std::string chunk(1 << 20, 'x');
    for (int k = 0; open && k < 400; ++k)
        open = ::write(pipe[1], chunk.data(), chunk.size()) > 0;
    ::close(pipe[1]);
    ::signal(SIGPIPE, old);
    const int status = finish(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
    EXPECT_EQ(readFile(errors), "vantrel-sweep: (standard input): Cannot allocate memory\n");
}

} // namespace
} // namespace vantrel::test
