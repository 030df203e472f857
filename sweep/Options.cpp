/*
 * Turns the command line into a checked Options value, derives the input and output dialects from
 * it, and builds the help, version, quantity and template texts. The getopt_long tables and the
 * help text are both generated from kOptions, so a new row is recognized and documented at once,
 * but it needs its own case in parseOptions to have an effect. Arguments are checked one at a time
 * as getopt_long hands them over, and what depends on several options together is checked after
 * that loop. A refused argument raises UsageError, so a caller that gets an Options back can rely
 * on the ranges and combinations checked here.
 */
#include "sweep/Options.h"

#include "calc/ConverterQuantities.h"
#include "calc/WorkedDesigns.h"
#include "sweep/OptionTable.h"
#include "sweep/ResultText.h"
#include "sweep/Text.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vantrel::sweep {

// The comparison is exact, case included. The index found is what SetOption, VaryOption and plotX
// store, so reordering kInputQuantities changes what a stored index means.
std::optional<std::size_t> inputQuantityNamed(std::string_view name) {
    for (std::size_t k = 0; k < kInputQuantities.size(); ++k) {
        if (kInputQuantities[k].name == name)
            return k;
    }
    return std::nullopt;
}

// The index counts in kResultQuantities and must not be mixed with one from inputQuantityNamed,
// although both have the same type.
std::optional<std::size_t> resultNamed(std::string_view name) {
    for (std::size_t k = 0; k < kResultQuantities.size(); ++k) {
        if (kResultQuantities[k].name == name)
            return k;
    }
    return std::nullopt;
}

namespace {

// getopt_long's value for a row: its short name where it has one, else a
// number above any character that encodes its id.
constexpr int kLongOnly = 256;

// Values must differ between rows, or rowOfValue would find the wrong one. Short names stay below
// 256 and the others start there: format gives 'f', while outputFormat, the fourth id, gives 256 +
// 3 = 259.
int valueOf(const OptionSpec& row) {
    return row.shortName ? row.shortName : kLongOnly + static_cast<int>(row.id);
}

// Inverse of valueOf, by search. The throw is reached only if the tables handed to getopt_long and
// kOptions disagree, which is a programming error and hence no UsageError.
const OptionSpec& rowOfValue(int value) {
    for (const OptionSpec& row : kOptions) {
        if (valueOf(row) == value)
            return row;
    }
    throw std::logic_error("getopt_long returned a value of no option");
}

// Names the option by its long name even where the short one was typed, so a bad -j is reported as
// --threads. Being noreturn, it lets callers use a value right after the check that guards it.
[[noreturn]] void fail(const OptionSpec& row, std::string_view argument, std::string_view why) {
    throw UsageError("--" + std::string(row.name) + " " + quoted(argument) + ": " +
                     std::string(why));
}

TableFormat formatArgument(const OptionSpec& row, std::string_view argument) {
    if (const std::optional<TableFormat> format = formatNamed(argument))
        return *format;
    fail(row, argument, "the format must be tsv or csv");
}

// NAME=REST with NAME an input quantity.
std::pair<std::size_t, std::string_view> assignment(const OptionSpec& row,
                                                    std::string_view argument) {
    // The first '=' splits, so the rest may hold further ones, and may be empty: "NAME=" gives an
    // empty text. The view returned points into `argument` and lives no longer than its
    // characters.
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos)
        fail(row, argument, "expected " + std::string(row.argument));
    const std::string_view name = argument.substr(0, equals);
    const std::optional<std::size_t> quantity = inputQuantityNamed(name);
    if (!quantity)
        fail(row, argument, "unknown quantity " + quoted(name));
    return {*quantity, argument.substr(equals + 1)};
}

char delimiterArgument(const OptionSpec& row, std::string_view argument) {
    // The two typed characters \t stand for a tab. Anything else that is not exactly one character
    // becomes a line end, which is no delimiter either, so that one check and one message cover an
    // empty, a long and an unusable argument.
    const char c = argument == "\\t" ? '\t' : argument.size() == 1 ? argument[0] : '\n';
    if (!usableDelimiter(c))
        fail(row, argument,
             "the delimiter must be one character other than a quote and a line end ('\\t' for "
             "a tab)");
    return c;
}

// A separator the entry rule could not tell from the rest of a number, or
// that --vary needs for itself, is refused.
bool usableSeparator(std::string_view text) {
    if (text.size() != 1)
        return false;
    const auto c = static_cast<unsigned char>(text[0]);
    // The lower bound also keeps a zero byte away from strchr, which would match it with the
    // terminator of the list. A comma passes, as decimal commas need.
    return c > ' ' && c < 0x7F && !std::strchr("0123456789+-eE:", c);
}

// A limit this large is no limit on this machine's memory, and its doubling
// cannot overflow.
constexpr std::uint64_t kMostRecordBytes = std::uint64_t{1} << 40;

// "N", "NK", "NM" or "NG": bytes, KiB, MiB or GiB.
std::optional<std::uint64_t> byteCount(std::string_view text) {
    // The multiplier is kept as a shift: 10, 20 or 30 bits. Only K is also taken in lower case;
    // "5m" keeps shift 0 and is refused below, because the number ends before the letter.
    unsigned shift = 0;
    if (!text.empty()) {
        switch (text.back()) {
        case 'K':
        case 'k':
            shift = 10;
            break;
        case 'M':
            shift = 20;
            break;
        case 'G':
            shift = 30;
            break;
        default:
            break;
        }
    }
    // A suffix alone, such as "K", leaves an empty text here, which is refused below.
    if (shift)
        text.remove_suffix(1);
    std::uint64_t count = 0;
    // from_chars takes no sign, blank or prefix for an unsigned number, and stops at the first
    // character that does not fit, so `end` must be compared with the end of the text to refuse
    // "12x". The limit is shifted down instead of the count up, so nothing overflows before the
    // check: with M the most is 2^40 >> 20 = 1048576. "64M" gives 64 << 20 = 67108864.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        count > (kMostRecordBytes >> shift))
        return std::nullopt;
    return count << shift;
}

} // namespace

Options parseOptions(std::span<const std::string> arguments) {
    // getopt_long wants writable, null-terminated strings and skips argv[0], hence the copy with a
    // program name in front. `storage` must not grow once the pointers are taken, since moving its
    // strings could leave them dangling.
    std::vector<std::string> storage{"vantrel-sweep"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The names are passed as C strings, which works because those in kOptions are whole string
    // literals; a view of part of a string would not end where the name does. With a null flag
    // pointer, getopt_long returns the row's value itself.
    std::vector<option> longOptions;
    std::string shortOptions = ":"; // a missing argument reported as ':'
    for (const OptionSpec& row : kOptions) {
        longOptions.push_back({row.name.data(),
                               row.argument.empty() ? no_argument : required_argument, nullptr,
                               valueOf(row)});
        // A colon after a letter says that it takes an argument. The present rows give
        // ":f:d:o:s:r:j:".
        if (row.shortName) {
            shortOptions.push_back(row.shortName);
            if (!row.argument.empty())
                shortOptions.push_back(':');
        }
    }
    // getopt_long finds the end of the table by this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    Options options;
    // The ranges wait here as whole arguments, name included, so that a later error can quote what
    // was typed.
    std::vector<std::pair<std::size_t, std::string>> varyTexts;
    std::vector<bool> given(kInputQuantities.size(), false);
    // --set and --vary share `given`, so a quantity may appear once in the two together: --set of
    // a name followed by --vary of the same name is refused as well.
    const auto giveOnce = [&](const OptionSpec& row, std::string_view argument,
                              std::size_t quantity) {
        if (given[quantity])
            fail(row, argument,
                 "the quantity " + quoted(kInputQuantities[quantity].name) + " is given twice");
        given[quantity] = true;
    };
    std::string yText;

    // Arguments start at argv[1]; 0 makes glibc start afresh on every call.
    optind = 0;
    // Keeps getopt_long from printing messages of its own; the errors below are raised as
    // UsageError instead.
    opterr = 0;
    // Leaves out the null pointer that ends argv.
    const int argc = static_cast<int>(argv.size()) - 1;
    for (;;) {
        int index = -1;
        const int value =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), &index);
        if (value == -1)
            break;
        // After an error in a long option, optind is already past it, so the word before optind is
        // the one to quote. The bounds keep the index inside argv.
        const std::string_view offending =
            optind > 0 && optind <= argc ? argv[static_cast<std::size_t>(optind - 1)] : "";
        // getopt_long returns '?' for several errors, and optopt tells them apart: 0 for a long
        // name it cannot match, the row's value for a long option given "=TEXT" though it takes
        // none, else the unknown short letter.
        if (value == '?') {
            if (optopt == 0)
                throw UsageError("unrecognized option " + quoted(offending));
            if (optopt >= kLongOnly || std::strchr(shortOptions.c_str(), optopt))
                throw UsageError("option " + quoted(offending) + " takes no argument");
            throw UsageError("invalid option -- " +
                             quoted(std::string(1, static_cast<char>(optopt))));
        }
        if (value == ':')
            throw UsageError("option " + quoted(offending) + " requires an argument");
        const OptionSpec& row = rowOfValue(value);
        // optarg is null for an option without an argument, and a string_view must not be made
        // from a null pointer.
        const std::string_view argument = optarg ? optarg : "";
        // There is no default case, so a compiler that checks enum switches can point out an
        // OptionId left out. Where an option with a single value is repeated, the last one wins;
        // --set, --vary and --y collect theirs.
        switch (row.id) {
        case OptionId::format:
            options.inputFormat = formatArgument(row, argument);
            break;
        case OptionId::outputFormat:
            options.outputFormat = formatArgument(row, argument);
            break;
        case OptionId::delimiter:
            options.inputDelimiter = delimiterArgument(row, argument);
            break;
        case OptionId::outputDelimiter:
            options.outputDelimiter = delimiterArgument(row, argument);
            break;
        case OptionId::values:
            if (argument != "shown" && argument != "full")
                fail(row, argument, "the values must be shown or full");
            options.fullValues = argument == "full";
            break;
        case OptionId::quantities:
            options.listQuantities = true;
            break;
        case OptionId::templateTable:
            options.writeTemplate = true;
            break;
        case OptionId::output:
            options.outputPath = argument;
            break;
        case OptionId::set: {
            const auto [quantity, text] = assignment(row, argument);
            giveOnce(row, argument, quantity);
            // The text is stored as typed, without a check that it is a number.
            options.sets.push_back({quantity, std::string(text)});
            break;
        }
        case OptionId::vary: {
            const auto [quantity, text] = assignment(row, argument);
            giveOnce(row, argument, quantity);
            varyTexts.emplace_back(quantity, std::string(argument));
            break;
        }
        case OptionId::decimalSeparator:
            if (!usableSeparator(argument))
                fail(row, argument,
                     "the separator must be one printable ASCII character other than a digit, "
                     "+, -, e, E and :");
            options.separator = argument[0];
            break;
        case OptionId::threads: {
            // A number followed by anything else is refused, as is 0: in Options it means one
            // thread for each core, which is asked for by leaving the option out.
            const auto [end, error] = std::from_chars(
                argument.data(), argument.data() + argument.size(), options.threads);
            if (error != std::errc() || end != argument.data() + argument.size() ||
                options.threads == 0 || options.threads > 1024)
                fail(row, argument, "the number of threads must be a whole number from 1 to 1024");
            break;
        }
        case OptionId::maxRecord: {
            const std::optional<std::uint64_t> bytes = byteCount(argument);
            // byteCount lets 0 through, so it is refused here.
            if (!bytes || *bytes == 0 || *bytes > kMostRecordBytes)
                fail(row, argument,
                     "the record limit must be a whole number of bytes from 1 to 2^40, with an "
                     "optional suffix K, M or G");
            options.recordLimit = *bytes;
            break;
        }
        case OptionId::plot:
            // The endings are compared with case, so "plot.SVG" is refused.
            if (!argument.ends_with(".svg") && !argument.ends_with(".png") &&
                !argument.ends_with(".json"))
                fail(row, argument, "the plot's file name must end in .svg, .png or .json");
            // The cast matters where char is signed: bytes of a UTF-8 name from 0x80 up would be
            // negative and pass for control characters.
            if (std::any_of(argument.begin(), argument.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                fail(row, argument, "the plot's file name must not hold control characters");
            options.plotPath = argument;
            break;
        case OptionId::x:
            options.plotX = inputQuantityNamed(argument);
            if (!options.plotX)
                fail(row, argument, "unknown quantity " + quoted(argument));
            break;
        case OptionId::y:
            yText = argument;
            // Splits at the commas. For "a,b" the first turn takes one character from 0, the
            // second starts at 2 and finds no comma; the count is then huge, and substr cuts it to
            // the end of the text. An empty part, as after a trailing comma, is looked up like any
            // name. A second --y adds its curves to those of the first.
            for (std::size_t start = 0;;) {
                const std::size_t comma = yText.find(',', start);
                const std::string_view name = std::string_view(yText).substr(start, comma - start);
                const std::optional<std::size_t> result = resultNamed(name);
                if (!result)
                    fail(row, argument, "unknown result " + quoted(name));
                options.plotY.push_back(*result);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            break;
        case OptionId::plotTimeout: {
            // A day at most: a plot that takes longer is hung.
            constexpr unsigned kLongest = 24 * 60 * 60;
            unsigned seconds = 0;
            // `seconds` is unsigned, so a sign is refused along with fractions and units such as
            // "60s".
            const auto [end, error] =
                std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
            if (error != std::errc() || end != argument.data() + argument.size() || seconds == 0 ||
                seconds > kLongest)
                fail(row, argument,
                     "the time limit must be a whole number of seconds from 1 to " +
                         std::to_string(kLongest));
            options.plotTimeout = std::chrono::seconds(seconds);
            break;
        }
        case OptionId::help:
            options.help = true;
            break;
        case OptionId::version:
            options.version = true;
            break;
        }
    }
    // getopt_long moves the operands behind the options, so those left from optind on are the
    // files, in their order. A lone "-" counts as an operand and is kept.
    for (int i = optind; i < argc; ++i)
        options.files.emplace_back(argv[static_cast<std::size_t>(i)]);

    // The separator may come after the ranges that use it.
    const OptionSpec& vary = optionRow(OptionId::vary);
    // Walks the ranges in the order given, which the result must keep because the first varies
    // slowest. The '=' is sure to be there, since assignment has already split the same text.
    for (const auto& [quantity, text] : varyTexts) {
        const std::string_view range = std::string_view(text).substr(text.find('=') + 1);
        RangeOrError parsed = parseRange(range, options.separator);
        if (!parsed.range)
            fail(vary, text, parsed.error);
        options.varies.push_back({quantity, *parsed.range});
    }
    // Returns before the checks on combinations, so --help works next to an incomplete plot
    // request. A bad argument or range has been refused before this point even so.
    if (options.help || options.version)
        return options;

    // TSV has no quoting: a field holding another delimiter could not be
    // told apart.
    const auto tabsOnly = [](std::optional<TableFormat> format, std::optional<char> delimiter,
                             OptionId id) {
        // Only a format given as TSV conflicts; without one, a delimiter selects CSV by itself. A
        // tab given as the delimiter agrees with TSV and passes.
        if (format == TableFormat::tsv && delimiter && *delimiter != '\t')
            throw UsageError("--" + std::string(optionRow(id).name) +
                             " goes with CSV: TSV fields are separated by tabs");
    };
    tabsOnly(options.inputFormat, options.inputDelimiter, OptionId::delimiter);
    tabsOnly(options.outputFormat, options.outputDelimiter, OptionId::outputDelimiter);

    // One of the three is enough to ask for a plot, and then each must be there, so later code may
    // take plotX and plotY as set whenever plotPath is.
    const bool plotting = !options.plotPath.empty() || options.plotX || !options.plotY.empty();
    if (plotting && (options.plotPath.empty() || !options.plotX || options.plotY.empty()))
        throw UsageError("--plot, --x and --y go together: a plot needs all three");
    return options;
}

Dialect inputDialect(const Options& options, std::string_view name) {
    // A delimiter outweighs the file name: with --delimiter ';' even "data.tsv" is read as CSV.
    // The name is looked at separately for each file, so one run can mix formats.
    const TableFormat format = options.inputFormat.value_or(
        options.inputDelimiter ? TableFormat::csv : formatOfFileName(name));
    if (format == TableFormat::tsv)
        return TableFormat::tsv;
    return {TableFormat::csv, options.inputDelimiter.value_or(',')};
}

Dialect outputDialect(const Options& options, const Dialect* input) {
    const std::string_view path = options.outputPath;
    // Starts from the input's format, which stays only if neither an option nor the ending of the
    // output path decides. A delimiter outweighs the path, so --output-delimiter with -o out.tsv
    // writes CSV.
    TableFormat format = input ? input->format : TableFormat::tsv;
    if (options.outputFormat)
        format = *options.outputFormat;
    else if (options.outputDelimiter || path.ends_with(".csv"))
        format = TableFormat::csv;
    else if (path.ends_with(".tsv"))
        format = TableFormat::tsv;
    if (format == TableFormat::tsv)
        return TableFormat::tsv;
    // Only a CSV input passes its delimiter on: one read with ';' is written to out.csv with ';',
    // while a TSV input gives ',' there and not a tab.
    const char fromInput = input && input->format == TableFormat::csv ? input->delimiter : ',';
    return {TableFormat::csv, options.outputDelimiter.value_or(fromInput)};
}

std::string helpText() {
    constexpr std::size_t kHelpColumn = 30;
    std::string text = "Usage: vantrel-sweep [OPTION]... [FILE]...\n"
                       "Compute a converter design for every row of a table, with the digits and\n"
                       "messages of the Vantrel window.\n"
                       "\n"
                       "Each FILE (standard input when there is none, or for -) is a table whose\n"
                       "first row names the input quantities; other columns are passed through.\n"
                       "When --set and --vary give every quantity and no FILE is named, they make\n"
                       "the rows alone. The output repeats the input columns, then the twelve\n"
                       "results and a status column: ok, or the texts of the boxes the window\n"
                       "would show.\n"
                       "\n";
    for (const OptionSpec& row : kOptions) {
        std::string line = "  ";
        // Options without a short name get four blanks, the width of "-f, ", so that the long
        // names line up.
        line += row.shortName ? std::string{'-', row.shortName, ',', ' '} : std::string(4, ' ');
        line += "--";
        line += row.name;
        if (!row.argument.empty()) {
            line += '=';
            line += row.argument;
        }
        // "  -f, --format=FORMAT" has 21 characters and is padded to 30. The form of --vary has
        // 37, so its description starts on the next line. A width of exactly 30 also breaks, as no
        // blank would be left between the two.
        if (line.size() < kHelpColumn)
            line.resize(kHelpColumn, ' ');
        else
            line += "\n" + std::string(kHelpColumn, ' ');
        // The description wrapped under itself, within 79 columns.
        std::size_t column = kHelpColumn;
        std::string_view words = row.help;
        while (!words.empty()) {
            const std::size_t space = words.find(' ');
            const std::string_view word = words.substr(0, space);
            // `column` is the width used so far, and the 1 is the blank before the word. At the
            // start of a line no break is made, so a word too long for the line is written whole
            // instead of causing empty lines.
            if (column > kHelpColumn && column + 1 + word.size() > 79) {
                line += "\n" + std::string(kHelpColumn, ' ');
                column = kHelpColumn;
            } else if (column > kHelpColumn) {
                line += ' ';
                ++column;
            }
            line += word;
            column += word.size();
            words.remove_prefix(space == std::string_view::npos ? words.size() : space + 1);
        }
        text += line;
        text += '\n';
    }
    // Names and units after a title, wrapped within 78 columns.
    const auto appendNames = [&text](std::string_view title, const auto& quantities) {
        text += title;
        // The title starts with a line break, which takes up no width: "\nInput quantities:" has
        // 18 characters and fills 17 columns.
        std::size_t column = title.size() - 1;
        for (const auto& quantity : quantities) {
            const std::string word =
                std::string(quantity.name) + " [" + std::string(quantity.unit) + "]";
            // A name and its unit form one word and are never parted. A new line starts with one
            // blank, and the one before each word makes the indent two.
            if (column + word.size() + 1 > 78) {
                text += "\n ";
                column = 1;
            }
            text += ' ';
            text += word;
            column += word.size() + 1;
        }
    };
    appendNames("\nInput quantities:", kInputQuantities);
    appendNames("\nResults:", kResultQuantities);
    text += "\n(--quantities gives their captions.)\n\n"
            "Exit status: 0 when every row was read (a design that cannot be computed\n"
            "is a result), 1 when some row could not be read as a row, 2 on a usage\n"
            "error before any output, 3 when the system failed the run after its start\n"
            "(reading, writing, memory, the plot program); an output file then keeps\n"
            "its old contents.\n"
            "\n"
            "Report bugs to: <maintainers@vantrel.org>\n";
    return text;
}

std::string quantitiesText() {
    std::string text;
    const auto line = [&text](std::string_view name, std::string_view unit, std::string caption) {
        std::string row = "  " + std::string(name);
        // Pads to column 25, or by one blank where the name already reaches it, so a long name
        // shifts its row but never runs into the unit. The unit is treated alike with column 32.
        row.resize(std::max<std::size_t>(row.size() + 1, 25), ' ');
        row += unit;
        row.resize(std::max<std::size_t>(row.size() + 1, 32), ' ');
        text += row + caption + "\n";
    };
    text += "Input quantities, in the order of the window's fields, with their units and "
            "captions:\n";
    for (const InputQuantity& quantity : kInputQuantities) {
        std::string caption(quantity.caption);
        if (!quantity.part.empty())
            caption += " (" + std::string(quantity.part) + ")";
        line(quantity.name, quantity.unit, caption);
    }
    text += "Results, in the order of the window's labels:\n";
    for (const ResultQuantity& quantity : kResultQuantities)
        line(quantity.name, quantity.unit, std::string(quantity.caption));
    return text;
}

std::string templateTable(Dialect dialect, char separator) {
    std::string header;
    std::string row;
    for (const InputQuantity& quantity : kInputQuantities) {
        // An empty header marks the first quantity, which gets no separator in front. Header and
        // row grow in the same loop, so their columns always match.
        if (!header.empty()) {
            header += fieldSeparator(dialect);
            row += fieldSeparator(dialect);
        }
        appendField(dialect, quantity.name, header);
        std::string entry;
        // The entry goes through appendField like the names and is not joined as it is, because
        // with ',' as the decimal separator it can hold the delimiter of the CSV.
        appendFullText(kWorkedDesign1.*quantity.member, separator, entry);
        appendField(dialect, entry, row);
    }
    return header + "\n" + row + "\n";
}

std::string versionText() {
    // VANTREL_VERSION has to be a macro for a string literal, as it is joined with its neighbours
    // at compile time.
    return "vantrel-sweep (Vantrel) " VANTREL_VERSION "\n"
           "Copyright (C) 2026 The Vantrel authors.\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace vantrel::sweep
