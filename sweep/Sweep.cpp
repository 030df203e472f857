#include "sweep/Sweep.h"

#include "sweep/Block.h"
#include "sweep/Errors.h"
#include "sweep/Options.h"
#include "sweep/OrderedPool.h"
#include "sweep/Plot.h"
#include "sweep/Progress.h"
#include "sweep/RowPlan.h"
#include "sweep/TableReader.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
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

unsigned availableCores() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The input tables and the header they share.
struct Inputs {
    std::vector<std::unique_ptr<TableReader>> readers;
    std::optional<std::vector<std::string>> header;
};

// A table is read unless the options give every quantity and name no file.
bool readsTable(const Options& options) {
    std::array<bool, kQuantityCount> given{};
    for (const SetOption& set : options.sets)
        given[set.quantity] = true;
    for (const VaryOption& vary : options.varies)
        given[vary.quantity] = true;
    return !options.files.empty() || !std::all_of(given.begin(), given.end(), std::identity());
}

// Opens the tables and reads their headers: every header is read before the
// first row is written, so that a file that does not fit is reported before
// any output.
Inputs openInputs(const Options& options, const Streams& streams) {
    Inputs inputs;
    if (!readsTable(options))
        return inputs;
    const std::vector<std::string> names =
        options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    for (const std::string& name : names) {
        const TableFormat format = options.inputFormat.value_or(formatOfFileName(name));
        if (name == "-") {
            inputs.readers.push_back(
                std::make_unique<TableReader>("(standard input)", streams.in, false, format));
        } else {
            const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                throw UsageError(name + ": cannot open: " + std::strerror(errno));
            inputs.readers.push_back(std::make_unique<TableReader>(name, fd, true, format));
        }
    }
    for (const std::unique_ptr<TableReader>& reader : inputs.readers) {
        std::vector<std::string> header;
        try {
            header = reader->header();
        } catch (const SystemError& error) {
            // Before any output, a file that cannot be read is the caller's
            // to fix: a usage error, like one that cannot be opened.
            throw UsageError(error.what());
        }
        if (!inputs.header)
            inputs.header = std::move(header);
        else if (header != *inputs.header)
            throw UsageError(reader->name() + ":1:1: the header differs from the one of " +
                             inputs.readers.front()->name());
    }
    return inputs;
}

RowPlan planRows(const Options& options, const Inputs& inputs) {
    const TableReader* first = inputs.readers.empty() ? nullptr : inputs.readers.front().get();
    RowPlan plan = makeRowPlan(options, inputs.header ? &*inputs.header : nullptr,
                               first ? first->name() : std::string(),
                               first ? first->headerPlaces() : std::vector<std::string>());
    plan.outputFormat = options.outputFormat.value_or(
        first                                                      ? first->format()
        : formatOfFileName(options.outputPath) == TableFormat::csv ? TableFormat::csv
                                                                   : TableFormat::tsv);
    return plan;
}

// Where the table goes: standard output, or the file of -o.
class Output {
public:
    Output(const Options& options, const Streams& streams)
        : fd_(streams.out),
          name_(options.outputPath.empty() ? "standard output" : options.outputPath) {
        if (options.outputPath.empty())
            return;
        fd_ = ::open(options.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0)
            throw UsageError(options.outputPath + ": cannot write: " + std::strerror(errno));
        owned_ = true;
    }
    ~Output() {
        if (owned_)
            ::close(fd_);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view data) { writeAll(fd_, data, name_); }

private:
    int fd_;
    bool owned_ = false;
    std::string name_;
};

// Takes each block's output in order: its rows to the output, its messages
// to standard error, its points to the plot.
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
            writeAll(streams_.err, lines, "standard error");
        }
        if (plot_)
            plot_->append(block);
        rows_ += block.rowCount;
        bytes_ += block.inputBytes;
        unreadable_ = unreadable_ || block.unreadableRows;
        progress_.update(rows_, bytes_);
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

// Cuts the work into blocks (the grid's combinations for each block of
// records, or the grid alone) and processes them on `threads` threads,
// handing their outputs to `sink` in order.
void makeRows(const RowPlan& plan, Inputs& inputs, unsigned threads, Sink& sink) {
    const auto take = [&sink](BlockOutput& block) { sink.take(block); };
    std::optional<OrderedPool<BlockOutput>> pool;
    if (threads > 1)
        pool.emplace(threads, 2 * std::size_t{threads} + 2, take);
    BlockOutput alone;
    const auto run = [&](Block block) {
        if (pool) {
            pool->submit([&plan, block = std::move(block)](BlockOutput& output) {
                processBlock(plan, block, output);
            });
        } else {
            processBlock(plan, block, alone);
            take(alone);
        }
    };

    const std::uint64_t gridSize = plan.grid.size();
    if (inputs.readers.empty()) {
        for (std::uint64_t g = 0; g < gridSize; g += kRowsPerBlock)
            run({nullptr, TableFormat::tsv, nullptr, 0, g, std::min(gridSize, g + kRowsPerBlock)});
    } else {
        const std::uint64_t records = std::max<std::uint64_t>(1, kRowsPerBlock / gridSize);
        for (const std::unique_ptr<TableReader>& reader : inputs.readers) {
            std::uint64_t firstLine = 0;
            while (std::shared_ptr<const std::string> block = reader->next(records, firstLine)) {
                for (std::uint64_t g = 0; g < gridSize; g += kRowsPerBlock)
                    run({block, reader->format(), &reader->name(), firstLine, g,
                         std::min(gridSize, g + kRowsPerBlock)});
            }
        }
    }
    if (pool)
        pool->drain();
}

int sweep(const Options& options, const Streams& streams) {
    Inputs inputs = openInputs(options, streams);
    const RowPlan plan = planRows(options, inputs);
    std::optional<Plot> plot;
    if (plan.plot)
        plot.emplace(plan);
    Output output(options, streams);
    output.write(outputHeader(plan, inputs.header ? &*inputs.header : nullptr));

    std::uint64_t totalBytes = 0;
    for (const std::unique_ptr<TableReader>& reader : inputs.readers)
        totalBytes += reader->size();
    Progress progress(streams.err, streams.errIsTerminal, streams.progressDelay,
                      inputs.readers.empty() ? plan.grid.size() : 0, totalBytes);
    Sink sink(output, streams, plot ? &*plot : nullptr, progress);
    makeRows(plan, inputs, options.threads ? options.threads : availableCores(), sink);

    if (plot) {
        const std::string problem = plot->draw(options.plotPath, options.plotTimeout);
        if (!problem.empty())
            throw SystemError("--plot " + options.plotPath + ": " + problem);
    }
    return sink.unreadable() ? kUnreadableRow : kEveryRowRead;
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
        return sweep(options, streams);
    } catch (const SystemError& error) {
        const std::string line = std::string("vantrel-sweep: ") + error.what() + "\n";
        [[maybe_unused]] const ssize_t written = ::write(streams.err, line.data(), line.size());
        return kSystemFailure;
    } catch (const std::exception& error) {
        const std::string line = std::string("vantrel-sweep: ") + error.what() + "\n";
        [[maybe_unused]] const ssize_t written = ::write(streams.err, line.data(), line.size());
        return kUsage;
    }
}

} // namespace vantrel::sweep
