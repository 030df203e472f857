#include "sweep/Sweep.h"

#include "sweep/Block.h"
#include "sweep/Options.h"
#include "sweep/OrderedPool.h"
#include "sweep/Plot.h"
#include "sweep/Progress.h"
#include "sweep/RowPlan.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vantrel::sweep {

namespace {

// A block holds about this much input and makes at most this many rows:
// small enough that a block per thread in flight stays well inside the
// memory budget, large enough that handing blocks over costs nothing.
constexpr std::size_t kBlockBytes = 256 * 1024;
constexpr std::uint64_t kRowsPerBlock = 4096;

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void writeAll(int fd, std::string_view data, const char* what) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw Failure(std::string(what) + ": " + std::strerror(errno));
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// One input table, read in pieces.
class Input {
public:
    Input(std::string name, int fd, bool owned, TableFormat format)
        : name_(std::move(name)), fd_(fd), owned_(owned), format_(format) {
        struct stat info {};
        if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
            size_ = static_cast<std::uint64_t>(info.st_size);
    }
    ~Input() {
        if (owned_)
            ::close(fd_);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    const std::string& name() const { return name_; }
    TableFormat format() const { return format_; }
    std::uint64_t size() const { return size_; }
    std::uint64_t line() const { return line_; }
    // "LINE:COLUMN" of each header field, once the header is read.
    const std::vector<std::string>& headerPlaces() const { return places_; }

    // The header's fields; raises UsageError for an empty input or a broken
    // header.
    std::vector<std::string> header() {
        fill(kBlockBytes);
        if (buffer_.starts_with("\xEF\xBB\xBF"))
            start_ = 3; // a byte-order mark says nothing here
        std::optional<std::size_t> length;
        while (!(length = recordLength(format_, available(), eof_)) && !eof_)
            fill(std::max(2 * available().size(), kBlockBytes));
        if (!length)
            throw UsageError(name_ + ":1:1: the input is empty; its first row must be the header");
        const std::string_view record = available().substr(0, *length);
        std::vector<std::string_view> fields;
        std::string scratch;
        std::vector<std::size_t> starts;
        const RecordProblem problem = splitRecord(format_, record, fields, scratch, &starts);
        if (!problem.what.empty()) {
            const Place place = placeOf(record, problem.offset, 1);
            throw UsageError(name_ + ":" + std::to_string(place.line) + ":" +
                             std::to_string(place.column) +
                             ": the header: " + std::string(problem.what));
        }
        std::vector<std::string> names(fields.begin(), fields.end());
        places_.clear();
        for (const std::size_t start : starts) {
            const Place place = placeOf(record, start, 1);
            places_.push_back(std::to_string(place.line) + ":" + std::to_string(place.column));
        }
        start_ += *length;
        line_ += static_cast<std::uint64_t>(std::count(record.begin(), record.end(), '\n'));
        return names;
    }

    // The next block of at most `records` whole records; null at the end.
    std::shared_ptr<const std::string> next(std::uint64_t records, std::uint64_t& firstLine) {
        for (;;) {
            fill(kBlockBytes);
            const std::string_view data = available();
            std::size_t taken = 0;
            std::uint64_t count = 0;
            while (count < records && taken < kBlockBytes) {
                const std::optional<std::size_t> length =
                    recordLength(format_, data.substr(taken), eof_);
                if (!length)
                    break;
                taken += *length;
                ++count;
            }
            if (count == 0) {
                if (eof_)
                    return nullptr;
                fill(std::max(2 * data.size(), kBlockBytes)); // a record longer than the buffer
                continue;
            }
            auto block = std::make_shared<const std::string>(data.substr(0, taken));
            firstLine = line_;
            line_ += static_cast<std::uint64_t>(std::count(block->begin(), block->end(), '\n'));
            start_ += taken;
            return block;
        }
    }

private:
    std::string_view available() const { return std::string_view(buffer_).substr(start_); }

    // Reads until `want` bytes are buffered or the input ends.
    void fill(std::size_t want) {
        if (available().size() >= want || eof_)
            return;
        buffer_.erase(0, start_);
        start_ = 0;
        while (buffer_.size() < want && !eof_) {
            const std::size_t old = buffer_.size();
            buffer_.resize(std::max(want, old + 64 * 1024));
            const ssize_t got = ::read(fd_, buffer_.data() + old, buffer_.size() - old);
            if (got < 0) {
                buffer_.resize(old);
                if (errno == EINTR)
                    continue;
                throw UsageError(name_ + ": cannot read: " + std::strerror(errno));
            }
            buffer_.resize(old + static_cast<std::size_t>(got));
            eof_ = got == 0;
        }
    }

    std::string name_;
    int fd_;
    bool owned_;
    TableFormat format_;
    std::uint64_t size_ = 0;
    std::string buffer_;
    std::size_t start_ = 0;
    bool eof_ = false;
    std::uint64_t line_ = 1;
    std::vector<std::string> places_;
};

unsigned availableCores() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

int sweep(const Options& options, const Streams& streams) {
    // A table is read unless the options give every quantity and name no file.
    std::vector<bool> given(17, false);
    for (const SetOption& set : options.sets)
        given[set.quantity] = true;
    for (const VaryOption& vary : options.varies)
        given[vary.quantity] = true;
    const bool tableRead = !options.files.empty() ||
                           !std::all_of(given.begin(), given.end(), [](bool b) { return b; });

    std::vector<std::unique_ptr<Input>> inputs;
    std::optional<std::vector<std::string>> header;
    if (tableRead) {
        const std::vector<std::string> names =
            options.files.empty() ? std::vector<std::string>{"-"} : options.files;
        for (const std::string& name : names) {
            const TableFormat format = options.inputFormat.value_or(formatOfFileName(name));
            if (name == "-") {
                inputs.push_back(
                    std::make_unique<Input>("(standard input)", streams.in, false, format));
            } else {
                const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    throw UsageError(name + ": cannot open: " + std::strerror(errno));
                inputs.push_back(std::make_unique<Input>(name, fd, true, format));
            }
        }
        // Every header is read before the first row is written, so that a
        // file that does not fit is reported before any output.
        for (const std::unique_ptr<Input>& input : inputs) {
            std::vector<std::string> names = input->header();
            if (!header)
                header = std::move(names);
            else if (names != *header)
                throw UsageError(input->name() + ":1:1: the header differs from the one of " +
                                 inputs.front()->name());
        }
    }

    RowPlan plan =
        makeRowPlan(options, header ? &*header : nullptr,
                    inputs.empty() ? std::string() : inputs.front()->name(),
                    inputs.empty() ? std::vector<std::string>() : inputs.front()->headerPlaces());
    plan.outputFormat = options.outputFormat.value_or(
        !inputs.empty()                                            ? inputs.front()->format()
        : formatOfFileName(options.outputPath) == TableFormat::csv ? TableFormat::csv
                                                                   : TableFormat::tsv);

    std::optional<Plot> plot;
    if (plan.plot) {
        try {
            plot.emplace(plan);
        } catch (const std::runtime_error& error) {
            throw UsageError(std::string("--plot: ") + error.what());
        }
    }

    int out = streams.out;
    if (!options.outputPath.empty()) {
        out = ::open(options.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out < 0)
            throw UsageError(options.outputPath + ": cannot write: " + std::strerror(errno));
    }
    struct Closer {
        int fd;
        bool owned;
        ~Closer() {
            if (owned)
                ::close(fd);
        }
    } closer{out, out != streams.out};

    const char* writeError =
        options.outputPath.empty() ? "standard output" : options.outputPath.c_str();
    writeAll(out, outputHeader(plan, header ? &*header : nullptr), writeError);

    std::uint64_t totalBytes = 0;
    for (const std::unique_ptr<Input>& input : inputs)
        totalBytes += input->size();
    Progress progress(streams.err, streams.errIsTerminal, streams.progressDelay,
                      tableRead ? 0 : plan.grid.size(), totalBytes);

    std::uint64_t rows = 0;
    std::uint64_t bytes = 0;
    bool unreadable = false;
    const auto consume = [&](BlockOutput& block) {
        writeAll(out, block.rows, writeError);
        if (!block.diagnostics.empty()) {
            std::string lines;
            std::string_view rest = block.diagnostics;
            while (!rest.empty()) {
                const std::size_t end = rest.find('\n') + 1;
                lines += "vantrel-sweep: ";
                lines += rest.substr(0, end);
                rest.remove_prefix(end);
            }
            writeAll(streams.err, lines, "standard error");
        }
        if (plot)
            plot->append(block);
        rows += block.rowCount;
        bytes += block.inputBytes;
        unreadable = unreadable || block.unreadableRows;
        progress.update(rows, bytes);
    };

    const unsigned threads = options.threads ? options.threads : availableCores();
    std::optional<OrderedPool<BlockOutput>> pool;
    if (threads > 1)
        pool.emplace(threads, 2 * std::size_t{threads} + 2, consume);
    BlockOutput alone;
    const auto run = [&](Block block) {
        if (pool) {
            pool->submit([&plan, block = std::move(block)](BlockOutput& output) {
                processBlock(plan, block, output);
            });
        } else {
            processBlock(plan, block, alone);
            consume(alone);
        }
    };

    const std::uint64_t gridSize = plan.grid.size();
    if (!tableRead) {
        for (std::uint64_t g = 0; g < gridSize; g += kRowsPerBlock)
            run({nullptr, TableFormat::tsv, nullptr, 0, g, std::min(gridSize, g + kRowsPerBlock)});
    } else {
        const std::uint64_t records = std::max<std::uint64_t>(1, kRowsPerBlock / gridSize);
        for (const std::unique_ptr<Input>& input : inputs) {
            std::uint64_t firstLine = 0;
            while (std::shared_ptr<const std::string> block = input->next(records, firstLine)) {
                for (std::uint64_t g = 0; g < gridSize; g += kRowsPerBlock)
                    run({block, input->format(), &input->name(), firstLine, g,
                         std::min(gridSize, g + kRowsPerBlock)});
            }
        }
    }
    if (pool)
        pool->drain();

    if (plot) {
        const std::string problem = plot->draw(options.plotPath, std::chrono::seconds(60));
        if (!problem.empty())
            throw Failure("--plot " + options.plotPath + ": " + problem);
    }
    return unreadable ? 1 : 0;
}

} // namespace

int runSweep(std::span<const std::string> arguments, const Streams& streams) {
    try {
        const Options options = parseOptions(arguments);
        if (options.help) {
            writeAll(streams.out, helpText(), "standard output");
            return 0;
        }
        if (options.version) {
            writeAll(streams.out, versionText(), "standard output");
            return 0;
        }
        return sweep(options, streams);
    } catch (const std::exception& error) {
        const std::string line = std::string("vantrel-sweep: ") + error.what() + "\n";
        [[maybe_unused]] const ssize_t written = ::write(streams.err, line.data(), line.size());
        return 2;
    }
}

} // namespace vantrel::sweep
