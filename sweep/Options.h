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
    std::optional<TableFormat> outputFormat;
    std::string outputPath; // empty: standard output
    std::vector<SetOption> sets;
    std::vector<VaryOption> varies; // in the order given, the first varying slowest
    char separator = '.';
    unsigned threads = 0;                         // 0: one for each core
    std::uint64_t recordLimit = 64 * 1024 * 1024; // --max-record, in bytes
    std::string plotPath;
    std::optional<std::size_t> plotX; // index into kInputQuantities
    std::vector<std::size_t> plotY;   // indices into kResultQuantities
    std::chrono::seconds plotTimeout{60};
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program's name. Raises UsageError.
Options parseOptions(std::span<const std::string> arguments);

// The texts of --help and --version.
std::string helpText();
std::string versionText();

// The index of an input quantity or a result by its name.
std::optional<std::size_t> inputQuantityNamed(std::string_view name);
std::optional<std::size_t> resultNamed(std::string_view name);

} // namespace vantrel::sweep
