#include "sweep/Sweep.h"

#include "sweep/Block.h"
#include "sweep/Errors.h"
#include "sweep/Options.h"
#include "sweep/OrderedPool.h"
#include "sweep/Plot.h"
#include "sweep/Progress.h"
#include "sweep/RemovedOnSignal.h"
#include "sweep/RowPlan.h"
#include "sweep/TableReader.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel::sweep {

namespace {

// A block makes at most this many rows.
constexpr std::uint64_t kRowsPerBlock = 4096;

void writeAll(int fd, std::string_view data, const std::string& what) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw SystemError(what + ": " + std::strerror(errno));
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// One line of standard error, the last thing the run says.
void say(int fd, std::string_view message) {
    std::string line = "vantrel-sweep: ";
    line += message;
    line += '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
}

unsigned availableCores() {
#if defined(__linux__)
    // The cores this process may run on, which taskset may have narrowed.
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// Each input in order; only one is open at a time, besides those that
// cannot be opened again (pipes) once their header has been read.
struct Input {
    std::string name; // for messages
    std::string path; // "-": standard input
    Dialect format;
    std::unique_ptr<TableReader> reader; // null while closed
};

struct Inputs {
    std::vector<Input> list;
    std::optional<std::vector<std::string>> header;
    std::vector<std::string> headerPlaces; // of the first input
    std::uint64_t totalBytes = 0;          // of the regular files
};

std::array<bool, kQuantityCount> givenByOptions(const Options& options) {
    std::array<bool, kQuantityCount> given{};
    for (const SetOption& set : options.sets)
        given[set.quantity] = true;
    for (const VaryOption& vary : options.varies)
        given[vary.quantity] = true;
    return given;
}

// A table is read unless the options give every quantity and name no file.
bool readsTable(const Options& options) {
    const std::array<bool, kQuantityCount> given = givenByOptions(options);
    return !options.files.empty() || !std::all_of(given.begin(), given.end(), std::identity());
}

// "no --set or --vary gives the quantities A, B".
std::string missingQuantities(const Options& options) {
    const std::array<bool, kQuantityCount> given = givenByOptions(options);
    std::string names;
    std::size_t count = 0;
    for (std::size_t k = 0; k < kQuantityCount; ++k) {
        if (!given[k]) {
            names += (names.empty() ? "" : ", ") + std::string(kInputQuantities[k].name);
            ++count;
        }
    }
    return "no --set or --vary gives the quantit" + std::string(count == 1 ? "y " : "ies ") + names;
}

// An output that is one of the inputs would overwrite the table while it is
// read (with -o) or read its own rows forever (standard output appended to
// an input): refused before anything is read.
void refuseInputAsOutput(const Options& options, const Streams& streams) {
    struct stat output {};
    const bool named = !options.outputPath.empty();
    if (named ? ::stat(options.outputPath.c_str(), &output) != 0
              : ::fstat(streams.out, &output) != 0 || !S_ISREG(output.st_mode))
        return;
    const std::vector<std::string> names =
        options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    for (const std::string& name : names) {
        struct stat input {};
        if (name == "-" ? ::fstat(streams.in, &input) != 0 : ::stat(name.c_str(), &input) != 0)
            continue;
        if (input.st_dev == output.st_dev && input.st_ino == output.st_ino)
            throw UsageError((name == "-" ? std::string("(standard input)") : name) +
                             ": the input is also the output (" +
                             (named ? "-o " + options.outputPath : std::string("standard output")) +
                             "); write the table to another file");
    }
}

std::unique_ptr<TableReader> openReader(const Input& input, const Options& options,
                                        const Streams& streams) {
    if (input.path == "-")
        return std::make_unique<TableReader>(input.name, streams.in, false, input.format,
                                             options.recordLimit);
    const int fd = ::open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw UsageError(input.name + ": cannot open: " + std::strerror(errno));
    return std::make_unique<TableReader>(input.name, fd, true, input.format, options.recordLimit);
}

// Reads every header before the first row is written, so that a file that
// does not fit is reported before any output. Files are opened one at a
// time; a regular file after the first is closed again until its turn.
Inputs readHeaders(const Options& options, const Streams& streams) {
    Inputs inputs;
    if (!readsTable(options))
        return inputs;
    if (options.files.empty() && ::isatty(streams.in) == 1)
        throw UsageError("no table to read: standard input is a terminal, and " +
                         missingQuantities(options) +
                         "; name a table FILE, or give them all by --set and --vary "
                         "(--template writes a table to start from)");
    const std::vector<std::string> names =
        options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    inputs.list.reserve(names.size());
    for (const std::string& name : names) {
        Input& input = inputs.list.emplace_back();
        input.name = name == "-" ? "(standard input)" : name;
        input.path = name;
        input.format = inputDialect(options, name);
        input.reader = openReader(input, options, streams);
        std::vector<std::string> header;
        try {
            header = input.reader->header();
        } catch (const SystemError& error) {
            throw UsageError(error.what()); // before any output
        }
        inputs.totalBytes += input.reader->size();
        if (!inputs.header) {
            inputs.header = std::move(header);
            inputs.headerPlaces = input.reader->headerPlaces();
            continue;
        }
        if (header != *inputs.header)
            throw UsageError(input.name + ":1:1: the header differs from the one of " +
                             inputs.list.front().name);
        if (input.reader->regular() && input.path != "-")
            input.reader.reset();
    }
    return inputs;
}

RowPlan planRows(const Options& options, const Inputs& inputs) {
    const Input* first = inputs.list.empty() ? nullptr : &inputs.list.front();
    RowPlan plan = makeRowPlan(options, inputs.header ? &*inputs.header : nullptr,
                               first ? first->name : std::string(), inputs.headerPlaces);
    plan.outputFormat = outputDialect(options, first ? &first->format : nullptr);
    return plan;
}

// Where the table goes: standard output, or the file of -o. A regular file
// (or a new one) is written under a temporary name in its folder and takes
// the name only when finished, so that a failure or a signal leaves an
// existing file as it was; anything else (a device, a FIFO) is written
// directly.
class Output {
public:
    Output(const std::string& path, int standardOutput)
        : fd_(standardOutput), name_(path.empty() ? "standard output" : path) {
        if (path.empty()) {
            widenPipe(fd_);
            return;
        }
        struct stat info {};
        const bool exists = ::stat(path.c_str(), &info) == 0;
        if (exists && !S_ISREG(info.st_mode)) {
            fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd_ < 0)
                throw UsageError(path + ": cannot write: " + std::strerror(errno));
            owned_ = true;
            widenPipe(fd_);
            return;
        }
        // Through a symbolic link, the file it names is replaced, not the link.
        target_ = path;
        if (char* real = exists ? ::realpath(path.c_str(), nullptr) : nullptr) {
            target_ = real;
            std::free(real);
        }
        const std::size_t slash = target_.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
        const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
        std::string temporary = (slash == std::string::npos ? "" : folder) + "." + base + ".XXXXXX";
        // No signal between the file's making and its registration.
        sigset_t ending, old;
        ::sigemptyset(&ending);
        for (const int signal : {SIGHUP, SIGINT, SIGPIPE, SIGTERM})
            ::sigaddset(&ending, signal);
        ::pthread_sigmask(SIG_BLOCK, &ending, &old);
        fd_ = ::mkostemp(temporary.data(), O_CLOEXEC);
        const int error = errno;
        if (fd_ >= 0) {
            owned_ = true;
            try {
                guard_.emplace(temporary);
            } catch (...) {
                ::close(fd_);
                ::unlink(temporary.c_str());
                ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
                throw;
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        if (fd_ < 0)
            throw UsageError(path + ": cannot write in " + folder + ": " + std::strerror(error));
        // The mode an existing file has, or the one a new file would get.
        if (exists) {
            [[maybe_unused]] const int owner = ::fchown(fd_, info.st_uid, info.st_gid);
            ::fchmod(fd_, info.st_mode & 07777);
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd_, 0666 & ~mask);
        }
    }
    ~Output() {
        if (owned_)
            ::close(fd_);
        if (guard_)
            ::unlink(guard_->path().c_str());
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view data) { writeAll(fd_, data, name_); }

    // Everything is written: the file takes its name.
    void finish() {
        if (!owned_)
            return;
        owned_ = false;
        if (::close(fd_) != 0)
            throw SystemError(name_ + ": " + std::strerror(errno));
        if (!guard_)
            return;
        if (::rename(guard_->path().c_str(), target_.c_str()) != 0)
            throw SystemError(name_ + ": cannot replace it: " + std::strerror(errno));
        guard_.reset();
    }

private:
    int fd_;
    bool owned_ = false;
    std::string name_;
    std::string target_;
    std::optional<RemovedOnSignal> guard_; // the temporary file
};

// Takes each block's output in order: its rows to the output, its messages
// to standard error, its points to the plot. With several threads this is
// the pool's consuming thread, so that a slow output holds up only it until
// the blocks in flight are at their bound.
class Sink {
public:
    Sink(Output& output, const Streams& streams, Plot* plot, Progress& progress)
        : output_(output), streams_(streams), plot_(plot), progress_(progress) {}

    void take(BlockOutput& block) {
        output_.write(block.rows);
        if (!block.diagnostics.empty()) {
            std::string lines;
            std::string_view rest = block.diagnostics;
            while (!rest.empty()) {
                const std::size_t end = rest.find('\n') + 1;
                lines += "vantrel-sweep: ";
                lines += rest.substr(0, end);
                rest.remove_prefix(end);
            }
            warn(lines);
        }
        if (plot_)
            plot_->append(block);
        rows_ += block.rowCount;
        bytes_ += block.inputBytes;
        unreadable_ = unreadable_ || block.unreadableRows;
        progress_.update(rows_, bytes_);
        if (streams_.rowsDone)
            streams_.rowsDone(rows_);
    }

    // Lines for standard error, each ending in a line end, on lines of their
    // own: the progress line is erased first.
    void warn(std::string_view lines) {
        progress_.erase();
        writeAll(streams_.err, lines, "standard error");
    }

    bool unreadable() const { return unreadable_; }

private:
    Output& output_;
    const Streams& streams_;
    Plot* plot_;
    Progress& progress_;
    std::uint64_t rows_ = 0;
    std::uint64_t bytes_ = 0;
    bool unreadable_ = false;
};

// Cuts the work into blocks (the grid's combinations for each piece of
// records, or the grid alone) and processes them on `threads` threads,
// handing their outputs to `sink` in order. `reading` names what is being
// read, for a failure of the system's.
void makeRows(const RowPlan& plan, Inputs& inputs, const Options& options, const Streams& streams,
              unsigned threads, Sink& sink, std::string& reading) {
    const auto take = [&sink](BlockOutput& block) { sink.take(block); };
    // About one record limit of blocks in flight for each thread.
    const std::size_t budget = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::uint64_t{threads} * options.recordLimit, SIZE_MAX / 2));
    // A block counts in sixteenths of a full one (by its bytes), so that many
    // small blocks (of small files, of a file's end) are in flight where a
    // few full ones would be: each one's handing over is then not waited for.
    constexpr std::size_t kShares = 16;
    std::optional<OrderedPool<BlockOutput>> pool;
    if (threads > 1) {
        pool.emplace(threads, kShares * (2 * std::size_t{threads} + 2), budget, take);
        if (pool->started() < threads) {
            const unsigned started = pool->started();
            sink.warn("vantrel-sweep: warning: " + std::to_string(started) + " of " +
                      std::to_string(threads) + " threads started (" + pool->failure().message() +
                      "); going on with " +
                      (started ? std::to_string(started) : std::string("the calling thread")) +
                      "\n");
            if (started == 0)
                pool.reset();
        }
    }
    BlockOutput alone;
    const auto run = [&](Block block, std::size_t weight) {
        if (pool) {
            const std::size_t share =
                block.records.empty()
                    ? kShares
                    : std::clamp<std::size_t>(weight / (kBlockBytes / kShares), 1, kShares);
            pool->submit([&plan, block = std::move(block)](
                             BlockOutput& output) { processBlock(plan, block, output); },
                         weight, share);
        } else {
            processBlock(plan, block, alone);
            take(alone);
        }
    };

    const std::uint64_t gridSize = plan.grid.size();
    if (inputs.list.empty()) {
        reading = "the rows of --set and --vary";
        for (std::uint64_t g = 0; g < gridSize; g += kRowsPerBlock)
            run({{}, TableFormat::tsv, nullptr, 0, g, std::min(gridSize, g + kRowsPerBlock)}, 0);
        if (pool)
            pool->drain();
        return;
    }
    const std::uint64_t records = std::max<std::uint64_t>(1, kRowsPerBlock / gridSize);
    for (Input& input : inputs.list) {
        reading = input.name;
        if (!input.reader) {
            try {
                input.reader = openReader(input, options, streams);
            } catch (const UsageError& error) {
                throw SystemError(error.what());
            }
            if (input.reader->header() != *inputs.header)
                throw SystemError(input.name + ": the header changed while the sweep ran");
        }
        // The last blocks of the last file are cut smaller, so that the
        // threads finish together rather than waiting on one last long block.
        const bool last = &input == &inputs.list.back();
        const auto bytes = [&input, threads, last] {
            if (!last || !input.reader->regular() || threads == 1)
                return kBlockBytes;
            return static_cast<std::size_t>(
                std::clamp<std::uint64_t>(input.reader->left() / (2 * std::uint64_t{threads}),
                                          kBlockBytes / 16, kBlockBytes));
        };
        while (std::optional<RecordPiece> piece = input.reader->next(records, bytes())) {
            // A long record crossed with the grid is cut into fewer rows a
            // block, so that a block's output stays about a block's size.
            const std::size_t bytes = piece->records.size();
            const std::uint64_t step = std::clamp<std::uint64_t>(
                4 * kBlockBytes / std::max<std::size_t>(1, bytes), 1, kRowsPerBlock);
            for (std::uint64_t g = 0; g < gridSize; g += step) {
                const std::uint64_t end = std::min(gridSize, g + step);
                run({piece->records, input.format, &input.name, piece->firstLine, g, end,
                     piece->overLimit, piece->storage},
                    static_cast<std::size_t>(bytes * (end - g)));
            }
        }
        input.reader.reset(); // closed before the next is opened
    }
    if (pool)
        pool->drain();
}

int sweep(const Options& options, const Streams& streams) {
    if (readsTable(options))
        refuseInputAsOutput(options, streams);
    Inputs inputs = readHeaders(options, streams);
    const RowPlan plan = planRows(options, inputs);
    std::optional<Plot> plot;
    if (plan.plot)
        plot.emplace(plan);
    Output output(options.outputPath, streams.out);
    std::string reading = options.outputPath.empty() ? "standard output" : options.outputPath;
    try {
        output.write(outputHeader(plan, inputs.header ? &*inputs.header : nullptr));
        Progress progress(streams.err, streams.errIsTerminal, streams.progressDelay,
                          inputs.list.empty() ? plan.grid.size() : 0, inputs.totalBytes);
        Sink sink(output, streams, plot ? &*plot : nullptr, progress);
        makeRows(plan, inputs, options, streams,
                 options.threads ? options.threads : availableCores(), sink, reading);
        output.finish();
        if (plot) {
            const std::string problem = plot->draw(options.plotPath, options.plotTimeout);
            if (!problem.empty())
                throw SystemError("--plot " + options.plotPath + ": " + problem);
        }
        return sink.unreadable() ? kUnreadableRow : kEveryRowRead;
    } catch (const std::bad_alloc&) {
        throw SystemError(reading + ": " + std::strerror(ENOMEM));
    } catch (const std::length_error&) {
        throw SystemError(reading + ": " + std::strerror(ENOMEM));
    } catch (const std::system_error& error) {
        throw SystemError(reading + ": " + error.code().message());
    }
}

} // namespace

int runSweep(std::span<const std::string> arguments, const Streams& streams) {
    try {
        const Options options = parseOptions(arguments);
        if (options.help) {
            writeAll(streams.out, helpText(), "standard output");
            return kEveryRowRead;
        }
        if (options.version) {
            writeAll(streams.out, versionText(), "standard output");
            return kEveryRowRead;
        }
        if (options.listQuantities) {
            writeAll(streams.out, quantitiesText(), "standard output");
            return kEveryRowRead;
        }
        if (options.writeTemplate) {
            Output output(options.outputPath, streams.out);
            output.write(templateTable(outputDialect(options, nullptr), options.separator));
            output.finish();
            return kEveryRowRead;
        }
        return sweep(options, streams);
    } catch (const UsageError& error) {
        say(streams.err, error.what());
        return kUsage;
    } catch (const SystemError& error) {
        say(streams.err, error.what());
        return kSystemFailure;
    } catch (const std::bad_alloc&) {
        say(streams.err, std::strerror(ENOMEM));
        return kSystemFailure;
    } catch (const std::system_error& error) {
        say(streams.err, error.code().message());
        return kSystemFailure;
    } catch (const std::exception&) {
        // A library's own text would mean nothing to the user.
        say(streams.err, "internal error: please report it");
        return kSystemFailure;
    }
}

} // namespace vantrel::sweep
