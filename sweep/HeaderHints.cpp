#include "sweep/HeaderHints.h"

#include "calc/ConverterQuantities.h"
#include "sweep/Options.h"
#include "sweep/Text.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace vantrel::sweep {

namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The edit distance of two short names (letters compared without case count
// half a step, so that a case slip is nearer than a wrong letter), in half
// steps.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = 2 * j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = 2 * i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1]                 ? 0
                                     : lower(a[i - 1]) == lower(b[j - 1]) ? 1
                                                                          : 2;
            const std::size_t best = std::min({row[j] + 2, row[j - 1] + 2, diagonal + cost});
            diagonal = row[j];
            row[j] = best;
        }
    }
    return row[b.size()];
}

// The names of the header as another delimiter would split it: how many
// pieces of the fields holding it name quantities, their quotes and spaces
// taken away.
std::size_t quantitiesSplitBy(const std::vector<std::string>& header, char delimiter) {
    std::size_t found = 0;
    for (const std::string& field : header) {
        if (field.find(delimiter) == std::string::npos)
            continue;
        std::string_view rest = field;
        for (;;) {
            const std::size_t stop = rest.find(delimiter);
            std::string_view name = rest.substr(0, stop);
            while (!name.empty() && (name.front() == ' ' || name.front() == '"'))
                name.remove_prefix(1);
            while (!name.empty() &&
                   (name.back() == ' ' || name.back() == '"' || name.back() == '\r'))
                name.remove_suffix(1);
            if (inputQuantityNamed(name))
                ++found;
            if (stop == std::string_view::npos)
                break;
            rest.remove_prefix(stop + 1);
        }
    }
    return found;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// "the header's names are separated by ';': read it with ...".
std::string separatedBy(char delimiter) {
    const std::string name = delimiter == '\t' ? "a tab" : quoted(std::string(1, delimiter));
    const std::string advice = delimiter == '\t' ? "--format tsv"
                               : delimiter == ','
                                   ? "--format csv"
                                   : "--delimiter " + quoted(std::string(1, delimiter));
    return "the header's names are separated by " + name + ": read it with " + advice;
}

} // namespace

std::string delimiterHint(std::string_view record, Dialect format) {
    for (const char delimiter : {',', ';', '\t'}) {
        if (delimiter == format.delimiter)
            continue;
        const Dialect other =
            delimiter == '\t' ? Dialect(TableFormat::tsv) : Dialect(TableFormat::csv, delimiter);
        std::vector<std::string_view> fields;
        std::string scratch;
        if (!splitRecord(other, record, fields, scratch).what.empty())
            continue;
        std::size_t names = 0;
        for (const std::string_view field : fields) {
            if (inputQuantityNamed(trimmed(field)))
                ++names;
        }
        if (names >= 2)
            return separatedBy(delimiter);
    }
    return {};
}

std::optional<std::string> binaryFileKind(std::string_view start) {
    constexpr std::string_view export_ = ", not a table of text: export it as CSV";
    if (start.starts_with("PK\x03\x04"))
        return "an .xlsx or .ods spreadsheet (a zip archive)" + std::string(export_);
    if (start.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return "an .xls spreadsheet (an OLE compound file)" + std::string(export_);
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF"))
        return "UTF-16 text (Excel's \"Unicode text\"): save it as UTF-8 text or export it "
               "as CSV";
    return std::nullopt;
}

std::string headerHints(const std::vector<std::string>& header,
                        const std::vector<std::string>& places, Dialect format,
                        std::span<const std::size_t> missing) {
    std::vector<std::string> hints;
    const auto at = [&](std::size_t column) {
        return "column " + (column < places.size() ? places[column] + " " : std::string()) + "is " +
               quoted(header[column]);
    };

    // A header of another delimiter: the names are there, in fewer fields.
    const char tried[] = {',', ';', '\t'};
    for (const char delimiter : tried) {
        if (delimiter == fieldSeparator(format))
            continue;
        if (quantitiesSplitBy(header, delimiter) >= 2) {
            hints.push_back(separatedBy(delimiter));
            break;
        }
    }
    if (hints.empty()) {
        std::size_t inQuotes = 0;
        for (const std::string& field : header) {
            const std::string_view inside = trimmed(field);
            if (inside.size() >= 2 && inside.front() == '"' && inside.back() == '"' &&
                inputQuantityNamed(trimmed(inside.substr(1, inside.size() - 2))))
                ++inQuotes;
        }
        if (inQuotes > 0)
            hints.push_back("the names are in quotes, which TSV keeps as part of them: read a "
                            "CSV table with --format csv");
    }
    // That explains every name; a hint for each would only repeat it.
    if (!hints.empty())
        return hints.front();
    for (std::size_t column = 0; column < header.size(); ++column) {
        const std::string& field = header[column];
        const std::string_view name = trimmed(field);
        if (name.size() != field.size() && inputQuantityNamed(name))
            hints.push_back(at(column) + ", with spaces around the name");
    }
    // A near name for each missing quantity, where one column alone is near;
    // a few are enough to show what went wrong.
    constexpr std::size_t kMostNearNames = 4;
    std::size_t nearNames = 0;
    for (const std::size_t k : missing) {
        if (nearNames == kMostNearNames)
            break;
        const std::string_view want = kInputQuantities[k].name;
        std::optional<std::size_t> nearest;
        bool alone = true;
        std::size_t best = 5; // two slips and a case
        for (std::size_t column = 0; column < header.size(); ++column) {
            const std::string& field = header[column];
            // Two slips change the length by two at most; a name spelt so
            // differently is no slip, and a long header costs no more than
            // a few short comparisons a column.
            if (field.size() > want.size() + 2 || field.size() + 2 < want.size() ||
                inputQuantityNamed(field) || inputQuantityNamed(trimmed(field)))
                continue;
            const std::size_t d = distance(field, want);
            if (d < best) {
                best = d;
                nearest = column;
                alone = true;
            } else if (d == best) {
                alone = false;
            }
        }
        if (nearest && alone) {
            hints.push_back(at(*nearest) + ": did you mean " + quoted(want) + "?");
            ++nearNames;
        }
    }

    std::string joined;
    for (const std::string& hint : hints)
        joined += (joined.empty() ? "" : "; ") + hint;
    return joined;
}

} // namespace vantrel::sweep
