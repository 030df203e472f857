#pragma once

// The two table formats the sweep reads and writes, and how a record of each
// is found, split into fields and written back.
//
// TSV (text/tab-separated-values): fields separated by tabs, records by LF or
// CRLF, no quoting at all. A tab, LF or CR inside a field (only possible when
// the field came from CSV or is a message quoting an entry) is written as
// \t, \n or \r.
// CSV (RFC 4180): fields separated by commas, records by LF or CRLF; a field
// starting with a quote runs to the next lone quote and may hold commas,
// doubled quotes and line ends.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sweep {

enum class TableFormat { tsv, csv };

// "tsv" or "csv"; nothing for any other text.
std::optional<TableFormat> formatNamed(std::string_view name);
// CSV for a file name ending in ".csv", otherwise TSV.
TableFormat formatOfFileName(std::string_view path);

// The length of the first record of `data`, its terminator included, or
// nothing when `data` ends inside it. At the end of the input (`atEnd`) the
// rest is one record even without a terminator, and inside an open quote.
std::optional<std::size_t> recordLength(TableFormat format, std::string_view data, bool atEnd);

// Finds where a record ends when it arrives in pieces and only its state is
// kept: the same end as recordLength, for a record too long to be held.
class RecordEndScanner {
public:
    explicit RecordEndScanner(TableFormat format) : format_(format) {}
    // The offset just past the record's end in `piece`, or nothing when the
    // record goes on after it.
    std::optional<std::size_t> scan(std::string_view piece);

private:
    TableFormat format_;
    bool fieldStart_ = true;
    bool quoted_ = false;
    bool quoteSeen_ = false; // inside quotes, the last byte was a quote
};

// Why a record could not be read as one; `offset` is from the record's start.
struct RecordProblem {
    std::size_t offset = 0;
    std::string_view what; // empty: no problem
};

// Splits one record (its terminator may be included) into fields. Views
// point into `record` or, for CSV fields with doubled quotes, into `scratch`,
// which is overwritten. The fields are reported as far as they could be read;
// `starts`, where given, receives each field's offset in the record.
RecordProblem splitRecord(TableFormat format, std::string_view record,
                          std::vector<std::string_view>& fields, std::string& scratch,
                          std::vector<std::size_t>* starts = nullptr);

// Line and column (both from 1, the column in bytes) of byte `offset` of a
// record that starts on `line`.
struct Place {
    std::uint64_t line;
    std::uint64_t column;
};
Place placeOf(std::string_view record, std::size_t offset, std::uint64_t line);
// The places of several offsets, in increasing order, in one pass over the
// record.
std::vector<Place> placesOf(std::string_view record, const std::vector<std::size_t>& offsets,
                            std::uint64_t line);

// Appends `field` to `out` as the format writes it.
void appendField(TableFormat format, std::string_view field, std::string& out);

inline char fieldSeparator(TableFormat format) {
    return format == TableFormat::csv ? ',' : '\t';
}

} // namespace vantrel::sweep
