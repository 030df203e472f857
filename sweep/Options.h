#pragma once

// The command line of vantrel-sweep, read and checked.

#include "sweep/Errors.h"
#include "sweep/Grid.h"
#include "sweep/TableFormat.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel::sweep {

struct SetOption {
    std::size_t quantity; // index into kInputQuantities
    std::string text;
};

struct VaryOption {
    std::size_t quantity;
    Range range;
};

struct Options {
    std::vector<std::string> files; // none: standard input, or no table at all
    std::optional<TableFormat> inputFormat;
    std::optional<char> inputDelimiter; // of CSV; given: the input is CSV
    std::optional<TableFormat> outputFormat;
    std::optional<char> outputDelimiter;
    bool fullValues = false; // --values=full
    std::string outputPath;  // empty: standard output
    std::vector<SetOption> sets;
    std::vector<VaryOption> varies; // in the order given, the first varying slowest
    char separator = '.';
    unsigned threads = 0;                         // 0: one for each core
    std::uint64_t recordLimit = 64 * 1024 * 1024; // --max-record, in bytes
    std::string plotPath;
    std::optional<std::size_t> plotX; // index into kInputQuantities
    std::vector<std::size_t> plotY;   // indices into kResultQuantities
    bool listQuantities = false;      // --quantities
    bool writeTemplate = false;       // --template
    std::chrono::seconds plotTimeout{60};
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program's name. Raises UsageError.
Options parseOptions(std::span<const std::string> arguments);

// How the file `name` ("-": standard input) is read: --format, else CSV
// where --delimiter is given or the name ends in ".csv", else TSV; CSV with
// the delimiter of --delimiter, else ",".
Dialect inputDialect(const Options& options, std::string_view name);
// How the output is written: --output-format, else CSV where
// --output-delimiter is given or -o names a ".csv" file, TSV for a ".tsv"
// one, else the format of the first input (`input`, null without one) or
// TSV; CSV with the delimiter of --output-delimiter, else that of a CSV
// input, else ",".
Dialect outputDialect(const Options& options, const Dialect* input);

// The texts of --help, --version and --quantities.
std::string helpText();
std::string versionText();
std::string quantitiesText();

// What --template writes: the quantities' header and the first worked
// design's entries with `separator` as the decimal point, in `dialect`.
std::string templateTable(Dialect dialect, char separator);

// The index of an input quantity or a result by its name.
std::optional<std::size_t> inputQuantityNamed(std::string_view name);
std::optional<std::size_t> resultNamed(std::string_view name);

} // namespace vantrel::sweep
