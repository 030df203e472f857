#pragma once

// Every option of vantrel-sweep, once: the parser, --help, the manual page
// and the bash completion are made from this table or checked against it.

#include <array>
#include <cstddef>
#include <string_view>

namespace vantrel::sweep {

// What the option's argument is, for the completion.
enum class ArgumentKind {
    none,      // no argument
    file,      // a file name
    format,    // tsv or csv
    quantity,  // an input quantity's name, then "=" and more
    result,    // result names, comma-separated
    character, // one character
    number,    // a whole number
    values,    // shown or full
};

// What the parser does with an option: each row names its own, so that rows
// may be reordered or added without touching the parser's dispatch.
enum class OptionId {
    format,
    delimiter,
    output,
    outputFormat,
    outputDelimiter,
    values,
    set,
    vary,
    decimalSeparator,
    threads,
    maxRecord,
    plot,
    x,
    y,
    quantities,
    templateTable,
    plotTimeout,
    help,
    version,
};

struct OptionSpec {
    OptionId id;
    std::string_view name;     // the long name, without "--"
    char shortName;            // 0: none
    std::string_view argument; // its placeholder in --help, empty: none
    ArgumentKind kind;
    std::string_view help;
};

inline constexpr std::array<OptionSpec, 19> kOptions{{
    {OptionId::format, "format", 'f', "FORMAT", ArgumentKind::format,
     "read the input as FORMAT, tsv or csv (default: csv for a file name ending in .csv, else "
     "tsv)"},
    {OptionId::delimiter, "delimiter", 'd', "C", ArgumentKind::character,
     "read CSV whose fields are separated by the character C, such as ';' as German and French "
     "spreadsheets write it ('\\t': a tab)"},
    {OptionId::output, "output", 'o', "FILE", ArgumentKind::file,
     "write the table to FILE instead of standard output"},
    {OptionId::outputFormat, "output-format", 0, "FORMAT", ArgumentKind::format,
     "write the table as FORMAT, tsv or csv (default: csv for -o NAME.csv, tsv for -o "
     "NAME.tsv, else the input's format)"},
    {OptionId::outputDelimiter, "output-delimiter", 0, "C", ArgumentKind::character,
     "write CSV with the fields separated by the character C (default: the CSV input's "
     "delimiter, else ,)"},
    {OptionId::values, "values", 0, "WHICH", ArgumentKind::values,
     "write the results as the window shows them (shown, the default) or each as the shortest "
     "text of its stored single-precision value, with nan, inf and -inf (full)"},
    {OptionId::set, "set", 's', "NAME=TEXT", ArgumentKind::quantity,
     "give the quantity NAME the entry text TEXT in every row"},
    {OptionId::vary, "vary", 'r', "NAME=FROM:TO:COUNT[:log]", ArgumentKind::quantity,
     "give the quantity NAME COUNT values from FROM to TO, evenly spaced, or geometrically with "
     ":log"},
    {OptionId::decimalSeparator, "decimal-separator", 0, "C", ArgumentKind::character,
     "use the character C as the decimal separator of entries and results (default: .)"},
    {OptionId::threads, "threads", 'j', "N", ArgumentKind::number,
     "use N threads (default: one for each core)"},
    {OptionId::maxRecord, "max-record", 0, "BYTES", ArgumentKind::number,
     "read records of at most BYTES bytes, or with a suffix K, M or G that many KiB, MiB or GiB; "
     "a longer record is a row that cannot be read (default: 64M)"},
    {OptionId::plot, "plot", 0, "FILE", ArgumentKind::file,
     "draw the results of --y against --x into FILE (.svg or .png), or describe the plot "
     "as JSON (.json)"},
    {OptionId::x, "x", 0, "NAME", ArgumentKind::quantity,
     "the input quantity along the plot's horizontal axis"},
    {OptionId::y, "y", 0, "NAME[,NAME]...", ArgumentKind::result,
     "the results to plot, one curve each"},
    {OptionId::quantities,
     "quantities",
     0,
     {},
     ArgumentKind::none,
     "list the input quantities and the results with their units and captions, and exit"},
    {OptionId::templateTable,
     "template",
     0,
     {},
     ArgumentKind::none,
     "write a table to start from, the header and the first worked design, and exit"},
    {OptionId::plotTimeout, "plot-timeout", 0, "SECONDS", ArgumentKind::number,
     "end gnuplot and fail when it has not drawn the plot within SECONDS (default: 60)"},
    {OptionId::help, "help", 0, {}, ArgumentKind::none, "display this help and exit"},
    {OptionId::version,
     "version",
     0,
     {},
     ArgumentKind::none,
     "output version information and exit"},
}};

// Each option has one row.
constexpr bool optionIdsDistinct() {
    for (std::size_t a = 0; a < kOptions.size(); ++a) {
        for (std::size_t b = a + 1; b < kOptions.size(); ++b) {
            if (kOptions[a].id == kOptions[b].id)
                return false;
        }
    }
    return true;
}
static_assert(optionIdsDistinct());

// The row of option `id`.
constexpr const OptionSpec& optionRow(OptionId id) {
    for (const OptionSpec& row : kOptions) {
        if (row.id == id)
            return row;
    }
    throw "no row for this option"; // not a constant expression: a compile-time error
}

} // namespace vantrel::sweep
