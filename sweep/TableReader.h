#pragma once

// One input table read in blocks of whole records: the header first, then
// records, from a descriptor that may be a file or a pipe.

#include "sweep/TableFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::sweep {

// A block holds about this much input: small enough that a block per thread
// in flight stays well inside the memory budget, large enough that handing
// blocks over costs nothing.
inline constexpr std::size_t kBlockBytes = 256 * 1024;

class TableReader {
public:
    // Reads `fd`, which it closes when `owned`; `name` names it in messages.
    TableReader(std::string name, int fd, bool owned, TableFormat format);
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    const std::string& name() const { return name_; }
    TableFormat format() const { return format_; }
    // The size of a regular file, else 0.
    std::uint64_t size() const { return size_; }
    // "LINE:COLUMN" of each header field, once the header is read.
    const std::vector<std::string>& headerPlaces() const { return places_; }

    // The header's fields. Raises UsageError for an empty input or a broken
    // header, SystemError when the input cannot be read.
    std::vector<std::string> header();

    // The next block of at most `records` whole records, and in `firstLine`
    // the line its first record starts on; null at the end. Raises
    // SystemError when the input cannot be read.
    std::shared_ptr<const std::string> next(std::uint64_t records, std::uint64_t& firstLine);

private:
    std::string_view available() const { return std::string_view(buffer_).substr(start_); }
    // Reads until `want` bytes are buffered or the input ends.
    void fill(std::size_t want);

    std::string name_;
    int fd_;
    bool owned_;
    TableFormat format_;
    std::uint64_t size_ = 0;
    std::string buffer_;
    std::size_t start_ = 0;
    bool eof_ = false;
    std::uint64_t line_ = 1;
    std::vector<std::string> places_;
};

} // namespace vantrel::sweep
