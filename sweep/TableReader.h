#pragma once

// One input table read in blocks of whole records: the header first, then
// records, from a descriptor that may be a file or a pipe. No record is held
// whole beyond a limit: a longer one is skipped and reported, so the reader
// holds at most about the limit however the input runs on.

#include "sweep/TableFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::sweep {

// A block holds about this much input: small enough that a block per thread
// in flight stays well inside the memory budget, large enough that handing
// blocks over costs nothing.
inline constexpr std::size_t kBlockBytes = 256 * 1024;

// The longest record read by default, its line end included.
inline constexpr std::uint64_t kDefaultRecordLimit = 64 * 1024 * 1024;

// What TableReader::next gives: whole records, or the place of one record
// longer than the limit, which was skipped.
struct RecordPiece {
    std::shared_ptr<const std::string> records; // null for a skipped record
    std::uint64_t firstLine = 0;                // of the first record
    std::optional<Place> overLimit;             // the first byte past the limit
};

class TableReader {
public:
    // Reads `fd`, which it closes when `owned`; `name` names it in messages.
    TableReader(std::string name, int fd, bool owned, TableFormat format,
                std::uint64_t recordLimit = kDefaultRecordLimit);
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    const std::string& name() const { return name_; }
    TableFormat format() const { return format_; }
    // The size of a regular file, else 0.
    std::uint64_t size() const { return size_; }
    // Whether the input is a regular file, which can be opened again.
    bool regular() const { return regular_; }
    // "LINE:COLUMN" of each header field, once the header is read.
    const std::vector<std::string>& headerPlaces() const { return places_; }

    // The header's fields. Raises UsageError for an empty input, a broken
    // header or one longer than the limit, SystemError when the input cannot
    // be read.
    std::vector<std::string> header();

    // The next whole records, at most `records` of them and about a block's
    // bytes, or one record over the limit; nothing at the end. Raises
    // SystemError when the input cannot be read.
    std::optional<RecordPiece> next(std::uint64_t records);

private:
    std::string_view available() const {
        return std::string_view(buffer_).substr(start_, end_ - start_);
    }
    // Reads until `want` bytes are held or the input ends.
    void fill(std::size_t want);
    // Drops the rest of a record of which the first `held` bytes are held.
    void skipRecord(std::size_t held);

    std::string name_;
    int fd_;
    bool owned_;
    TableFormat format_;
    std::size_t limit_;
    std::uint64_t size_ = 0;
    bool regular_ = false;
    std::string buffer_; // the bytes from start_ to end_ are held
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint64_t line_ = 1;
    std::vector<std::string> places_;
};

} // namespace vantrel::sweep
