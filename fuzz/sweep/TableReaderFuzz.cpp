// Any bytes through the table reader of vantrel-sweep. The first byte picks
// TSV or CSV, the CSV's delimiter (a comma or ";") and where the input is
// cut as if it arrived in pieces, the second the record limit; the rest is
// the table. Records must tile the input whatever the cuts, a record found
// in a piece must be the one found in the whole (also by the scanner that
// skips records too long to hold), a TSV record without escapes must be its
// fields and their tabs, any record read without a problem must survive
// being written and read again, and the reader under its limit must give
// every record up to the limit and skip exactly the longer ones.

#include "sweep/Errors.h"
#include "sweep/TableFormat.h"
#include "sweep/TableReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vantrel::sweep::Dialect;
using vantrel::sweep::TableFormat;

[[noreturn]] void fail(const char* what, std::string_view record) {
    std::fprintf(stderr, "table reader: %s for the %zu-byte record:\n", what, record.size());
    for (const char c : record)
        std::fprintf(stderr, "%02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

void checkRecord(Dialect format, std::string_view record) {
    std::vector<std::string_view> fields;
    std::vector<std::size_t> starts;
    std::string scratch;
    const vantrel::sweep::RecordProblem problem =
        vantrel::sweep::splitRecord(format, record, fields, scratch, &starts);
    if (fields.empty() || starts.size() != fields.size())
        fail("no fields, or not one start for each", record);
    for (std::size_t k = 1; k < starts.size(); ++k) {
        if (starts[k] <= starts[k - 1] || starts[k] > record.size())
            fail("field starts out of order", record);
    }
    if (!problem.what.empty()) {
        if (problem.offset > record.size())
            fail("problem beyond the record", record);
        return;
    }
    std::string written;
    if (format.format == TableFormat::tsv) {
        // TSV without escapes: the fields and their tabs are the record's line.
        std::string_view line = record;
        if (line.ends_with('\n'))
            line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
        if (line.find('\\') == std::string_view::npos) {
            for (std::size_t k = 0; k < fields.size(); ++k)
                (written += k ? "\t" : "") += fields[k];
            if (written != line)
                fail("the fields are not the line", record);
            written.clear();
        }
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k)
            written += vantrel::sweep::fieldSeparator(format);
        vantrel::sweep::appendField(format, fields[k], written);
    }
    written += '\n';
    if (vantrel::sweep::recordLength(format, written, false) != written.size())
        fail("a written record does not end where it should", record);
    std::vector<std::string_view> again;
    std::string scratchAgain;
    if (!vantrel::sweep::splitRecord(format, written, again, scratchAgain).what.empty())
        fail("a written record reads with a problem", record);
    if (again != fields)
        fail("a written record reads back other fields", record);
}

// The scanner fed the record in pieces ends it where recordLength does.
void checkScanner(Dialect format, std::string_view rest, std::size_t whole, std::size_t piece) {
    vantrel::sweep::RecordEndScanner scanner(format);
    std::optional<std::size_t> end;
    std::size_t at = 0;
    for (; at < rest.size() && !end; at += piece)
        end = scanner.scan(rest.substr(at, piece));
    const std::size_t found = end ? at - piece + *end : rest.size();
    if (found != whole)
        fail("the scanner ends the record elsewhere", rest.substr(0, whole));
}

// The reader on the table under `limit`: after the header, each record is
// given whole if it fits the limit and skipped (its place told) otherwise.
void checkReader(Dialect format, std::string_view table, std::size_t limit) {
    std::string_view rest = table;
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    std::vector<std::string_view> expected; // empty: a skipped record
    std::vector<std::uint64_t> lines;       // where each record starts
    bool headerFits = true;                 // an empty table has no header to refuse for its length
    std::uint64_t line = 1;
    for (bool first = true; !rest.empty(); first = false) {
        const std::size_t length = *vantrel::sweep::recordLength(format, rest, true);
        if (first) {
            headerFits = length <= limit;
        } else {
            expected.push_back(length <= limit ? rest.substr(0, length) : std::string_view());
            lines.push_back(line);
        }
        line += static_cast<std::uint64_t>(std::count(rest.begin(), rest.begin() + length, '\n'));
        rest.remove_prefix(length);
    }
    const int fd = ::memfd_create("table", 0);
    if (fd < 0)
        return;
    if (::write(fd, table.data(), table.size()) != static_cast<ssize_t>(table.size())) {
        ::close(fd);
        return;
    }
    ::lseek(fd, 0, SEEK_SET);
    vantrel::sweep::TableReader reader("table", fd, true, format, limit);
    try {
        reader.header();
    } catch (const vantrel::sweep::UsageError& error) {
        // Refused for its length exactly when it is over the limit; a broken
        // header is refused either way.
        const bool forLength = std::string_view(error.what()).ends_with("(--max-record)");
        if (forLength == headerFits)
            fail(headerFits ? "a header within the limit is refused for its length"
                            : "a header over the limit is refused for another reason",
                 table);
        return;
    }
    if (!headerFits)
        fail("a header over the limit is read", table);
    std::size_t k = 0;
    while (const std::optional<vantrel::sweep::RecordPiece> piece = reader.next(3)) {
        if (k < lines.size() && piece->firstLine != lines[k])
            fail("the reader gives another line number", expected[k]);
        if (piece->records.empty()) {
            if (k >= expected.size() || !expected[k].empty())
                fail("a record is skipped that fits the limit", table);
            ++k;
            continue;
        }
        std::string_view records = piece->records;
        while (!records.empty()) {
            const std::size_t length = *vantrel::sweep::recordLength(format, records, true);
            if (k >= expected.size() || expected[k] != records.substr(0, length))
                fail("the reader gives another record", table);
            records.remove_prefix(length);
            ++k;
        }
    }
    if (k != expected.size())
        fail("the reader ends before the table", table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const Dialect format = data[0] & 1 ? Dialect(TableFormat::csv, data[0] & 2 ? ';' : ',')
                                       : Dialect(TableFormat::tsv);
    const std::size_t piece = 1 + (data[0] >> 2);
    const std::size_t limit = 1 + std::size_t{data[1]} * 4;
    const std::string_view table(reinterpret_cast<const char*>(data + 2), size - 2);

    std::size_t position = 0;
    while (position < table.size()) {
        const std::string_view rest = table.substr(position);
        const std::optional<std::size_t> whole = vantrel::sweep::recordLength(format, rest, true);
        if (!whole || *whole == 0 || *whole > rest.size())
            fail("the rest of the input is not a record", rest);
        // The same record seen in a piece of the input, as the reader sees it
        // before the rest has arrived.
        for (std::size_t cut = piece; cut < rest.size(); cut += piece) {
            const std::optional<std::size_t> early =
                vantrel::sweep::recordLength(format, rest.substr(0, cut), false);
            if (early && *early != *whole)
                fail("a piece ends the record elsewhere", rest.substr(0, *whole));
            if (early)
                break;
        }
        checkScanner(format, rest, *whole, piece);
        checkRecord(format, rest.substr(0, *whole));
        position += *whole;
    }
    checkReader(format, table, limit);
    return 0;
}
