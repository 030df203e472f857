#pragma once

// Every option of vantrel-sweep, once: the parser, --help, the manual page
// and the bash completion are made from this table or checked against it.

#include <array>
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
};

struct OptionSpec {
    std::string_view name;     // the long name, without "--"
    char shortName;            // 0: none
    std::string_view argument; // its placeholder in --help, empty: none
    ArgumentKind kind;
    std::string_view help;
};

inline constexpr std::array<OptionSpec, 12> kOptions{{
    {"format", 'f', "FORMAT", ArgumentKind::format,
     "read the input as FORMAT, tsv or csv (default: csv for a file name ending in .csv, else "
     "tsv)"},
    {"output", 'o', "FILE", ArgumentKind::file,
     "write the table to FILE instead of standard output"},
    {"output-format", 0, "FORMAT", ArgumentKind::format,
     "write the table as FORMAT, tsv or csv (default: the input's format)"},
    {"set", 's', "NAME=TEXT", ArgumentKind::quantity,
     "give the quantity NAME the entry text TEXT in every row"},
    {"vary", 'r', "NAME=FROM:TO:COUNT[:log]", ArgumentKind::quantity,
     "give the quantity NAME COUNT values from FROM to TO, evenly spaced, or geometrically with "
     ":log"},
    {"decimal-separator", 0, "C", ArgumentKind::character,
     "use the character C as the decimal separator of entries and results (default: .)"},
    {"threads", 'j', "N", ArgumentKind::number, "use N threads (default: one for each core)"},
    {"plot", 0, "FILE", ArgumentKind::file,
     "draw the results of --y against --x into FILE (.svg or .png)"},
    {"x", 0, "NAME", ArgumentKind::quantity, "the input quantity along the plot's horizontal axis"},
    {"y", 0, "NAME[,NAME]...", ArgumentKind::result, "the results to plot, one curve each"},
    {"help", 0, {}, ArgumentKind::none, "display this help and exit"},
    {"version", 0, {}, ArgumentKind::none, "output version information and exit"},
}};

} // namespace vantrel::sweep
