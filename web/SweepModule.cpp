// vantrel-sweep as the page's sweep worker calls it: the command line's own
// run over files of the module's file system in memory (the table the page
// was given, the output, the messages), and the first rows of the output
// split by the sweep's own rules of the format for the page to show.

#include "sweep/Options.h"
#include "sweep/Sweep.h"
#include "sweep/TableFormat.h"

#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Where the run writes its standard output and standard error.
constexpr const char* kOutput = "/output";
constexpr const char* kMessages = "/messages";

std::string argumentBytes;
std::string preview;
int outputCsv = 0;

// The arguments in the buffer, each ended by a NUL.
std::vector<std::string> arguments() {
    std::vector<std::string> list;
    std::string_view rest = argumentBytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        list.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return list;
}

void appendNumber(std::string& out, std::uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, sizeof bytes); // little-endian, as the module's memory
    out.append(bytes, sizeof bytes);
}

} // namespace

EM_JS(void, vantrel_sweep_rows_done, (double rows), {
    if (Module["onRows"])
        Module["onRows"](rows);
});

extern "C" {

// Room for `bytes` bytes of arguments, each ended by a NUL; valid until the
// next call.
char* vantrel_sweep_arguments(std::uint32_t bytes) {
    argumentBytes.resize(bytes);
    return argumentBytes.data();
}

// Runs vantrel-sweep over the arguments in the buffer, its standard output
// and standard error written to the files /output and /messages (made
// anew); returns its exit status, 3 where they cannot be made. The module's
// onRows, where set, is told the rows written after each block.
int vantrel_sweep_run() {
    const int outFd = ::open(kOutput, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(kMessages, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int status = 3;
    if (outFd >= 0 && errFd >= 0) {
        vantrel::sweep::Streams streams;
        streams.out = outFd;
        streams.err = errFd;
        streams.rowsDone = [](std::uint64_t rows) {
            vantrel_sweep_rows_done(static_cast<double>(rows));
        };
        status = vantrel::sweep::runSweep(arguments(), streams);
    }
    if (outFd >= 0)
        ::close(outFd);
    if (errFd >= 0)
        ::close(errFd);
    return status;
}

// The header and at most `rows` records of /output, read as
// the arguments in the buffer make vantrel-sweep write it, split into
// fields: little-endian 32-bit counts, the records, for each its fields,
// for each its length and bytes. Empty where the output cannot be read.
// Valid until the next call; vantrel_sweep_preview_length gives its length.
const char* vantrel_sweep_preview(std::uint32_t rows) {
    using namespace vantrel::sweep;
    preview.clear();
    outputCsv = 0;
    try {
        const Options options = parseOptions(arguments());
        std::optional<Dialect> input;
        if (!options.files.empty())
            input = inputDialect(options, options.files.front());
        const Dialect dialect = outputDialect(options, input ? &*input : nullptr);
        outputCsv = dialect.format == TableFormat::csv ? 1 : 0;
        const int fd = ::open(kOutput, O_RDONLY);
        if (fd < 0)
            return preview.data();
        // Read as far as the records shown need, split by the sweep's own
        // rules of the format.
        std::string held;
        std::size_t start = 0;
        bool atEnd = false;
        std::vector<std::vector<std::string>> records;
        std::vector<std::string_view> fields;
        std::string scratch;
        while (records.size() <= rows) {
            const std::string_view rest = std::string_view(held).substr(start);
            const std::optional<std::size_t> length =
                rest.empty() ? std::nullopt : recordLength(dialect, rest, atEnd);
            if (length) {
                splitRecord(dialect, rest.substr(0, *length), fields, scratch);
                records.emplace_back(fields.begin(), fields.end());
                start += *length;
                continue;
            }
            if (atEnd)
                break;
            char buffer[65536];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0)
                held.append(buffer, static_cast<std::size_t>(got));
            else
                atEnd = true;
        }
        ::close(fd);
        if (records.empty())
            return preview.data();
        appendNumber(preview, static_cast<std::uint32_t>(records.size()));
        for (const std::vector<std::string>& record : records) {
            appendNumber(preview, static_cast<std::uint32_t>(record.size()));
            for (const std::string& field : record) {
                appendNumber(preview, static_cast<std::uint32_t>(field.size()));
                preview += field;
            }
        }
    } catch (const std::exception&) {
        preview.clear();
    }
    return preview.data();
}

std::uint32_t vantrel_sweep_preview_length() {
    return static_cast<std::uint32_t>(preview.size());
}

// 1 where the output the last preview read is CSV, 0 for TSV.
int vantrel_sweep_output_csv() {
    return outputCsv;
}

} // extern "C"
