// Any bytes through the table reader of vantrel-sweep. The first byte picks
// TSV or CSV and where the input is cut as if it arrived in pieces; the rest
// is the table. Records must tile the input whatever the cuts, a record found
// in a piece must be the one found in the whole, a TSV record's fields must
// be its line, and a CSV record read without a problem must survive being
// written and read again.

#include "sweep/TableFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vantrel::sweep::TableFormat;

[[noreturn]] void fail(const char* what, std::string_view record) {
    std::fprintf(stderr, "table reader: %s for the %zu-byte record:\n", what, record.size());
    for (const char c : record)
        std::fprintf(stderr, "%02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

void checkRecord(TableFormat format, std::string_view record) {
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
    if (format == TableFormat::tsv) {
        // Plain TSV: the fields and their tabs are the record's line.
        for (std::size_t k = 0; k < fields.size(); ++k)
            (written += k ? "\t" : "") += fields[k];
        std::string_view line = record;
        if (line.ends_with('\n'))
            line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
        if (written != line)
            fail("the fields are not the line", record);
        return;
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k)
            written += ',';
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const TableFormat format = data[0] & 1 ? TableFormat::csv : TableFormat::tsv;
    const std::size_t piece = 1 + (data[0] >> 1);
    const std::string_view table(reinterpret_cast<const char*>(data + 1), size - 1);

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
        checkRecord(format, rest.substr(0, *whole));
        position += *whole;
    }
    return 0;
}
