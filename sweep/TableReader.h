#pragma once

// One input table read in blocks of whole records: the header first, then
// records, from a descriptor that may be a file or a pipe. No record is held
// whole beyond a limit: a longer one is skipped and reported, so the reader
// holds at most about the limit however the input runs on.
//
// The bytes are read into buffers of a few blocks each, and a block is a view
// of one of them that shares its ownership: no block is copied, and only a
// record cut by a buffer's end moves, to the front of the next buffer.

#include "sweep/TableFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sweep {

// A block holds about this much input: small enough that a block per thread
// in flight stays well inside the memory budget, large enough that handing
// blocks over costs nothing.
inline constexpr std::size_t kBlockBytes = 256 * 1024;

// Bytes read into one buffer at a time, shared by the blocks cut from it.
inline constexpr std::size_t kReadBytes = 4 * kBlockBytes;

// The longest record read by default, its line end included.
inline constexpr std::uint64_t kDefaultRecordLimit = 64 * 1024 * 1024;

// What TableReader::next gives: whole records, or the place of one record
// longer than the limit, which was skipped.
struct RecordPiece {
    std::string_view records;            // empty for a skipped record
    std::shared_ptr<const void> storage; // holds the bytes of `records`
    std::uint64_t firstLine = 0;         // of the first record
    std::optional<Place> overLimit;      // the first byte past the limit
};

// Makes a pipe hold at least 1 MiB, so that the programs at its two ends take
// turns less often; anything else, or a pipe the system keeps as it is, stays.
void widenPipe(int fd);

class TableReader {
public:
    // Reads `fd`, which it closes when `owned`; `name` names it in messages.
    TableReader(std::string name, int fd, bool owned, Dialect format,
                std::uint64_t recordLimit = kDefaultRecordLimit);
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    const std::string& name() const { return name_; }
    Dialect format() const { return format_; }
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

    // The next whole records, at most `records` of them and about `bytes`
    // (at most a block's), or one record over the limit; nothing at the end.
    // Raises SystemError when the input cannot be read.
    std::optional<RecordPiece> next(std::uint64_t records, std::size_t bytes = kBlockBytes);

    // The bytes of a regular file not yet handed out by next(), as far as
    // its size when opened tells.
    std::uint64_t left() const { return size_ - std::min(size_, read_ - (end_ - start_)); }

private:
    // Buffers given back by the blocks, for the reader to fill again.
    struct Spares;
    // A buffer of `size` bytes, given back to the spares when the last
    // block viewing it is done.
    std::shared_ptr<char> newBuffer(std::size_t size);

    std::string_view available() const {
        return std::string_view(buffer_.get() + start_, end_ - start_);
    }
    // Reads until `want` bytes are held or the input ends; what is held moves
    // to another buffer when this one has no room for `want`.
    void fill(std::size_t want);
    // Reads what this buffer has room for, until a block's bytes are held,
    // the buffer is full or the input ends. Nothing moves.
    void fillInPlace();
    // Reads once into the buffer from end_; false at the end of the input.
    bool readSome();
    // Drops the rest of a record of which the first `held` bytes are held.
    void skipRecord(std::size_t held);

    std::string name_;
    int fd_;
    bool owned_;
    Dialect format_;
    std::size_t limit_;
    std::uint64_t size_ = 0;
    bool regular_ = false;
    std::shared_ptr<Spares> spares_;
    std::shared_ptr<char> buffer_; // the bytes from start_ to end_ are held
    std::size_t capacity_ = 0;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint64_t read_ = 0; // bytes read from fd_
    std::uint64_t line_ = 1;
    std::vector<std::string> places_;
};

} // namespace vantrel::sweep
