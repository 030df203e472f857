#include "sweep/TableReader.h"

#include "sweep/Errors.h"
#include "sweep/HeaderHints.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>
#include <vector>

namespace vantrel::sweep {

namespace {

std::uint64_t newlines(std::string_view text) {
    return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

// Spare buffers kept for reuse: about the blocks in flight, beyond which a
// buffer given back is freed.
constexpr std::size_t kMostSpares = 32;

} // namespace

// Filled again rather than allocated: fresh memory costs a page fault a page.
// Given back by whichever thread drops a buffer's last block, so it outlives
// the reader.
struct TableReader::Spares {
    std::mutex mutex;
    std::vector<std::unique_ptr<char[]>> buffers; // each kReadBytes long
    bool closed = false;                          // the reader is gone: none is kept
};

std::shared_ptr<char> TableReader::newBuffer(std::size_t size) {
    std::unique_ptr<char[]> bytes;
    if (size == kReadBytes) {
        std::lock_guard lock(spares_->mutex);
        if (!spares_->buffers.empty()) {
            bytes = std::move(spares_->buffers.back());
            spares_->buffers.pop_back();
        }
    }
    if (!bytes)
        bytes.reset(new char[size]);
    // A buffer of another size (for a long record) is freed, not kept.
    return std::shared_ptr<char>(bytes.release(),
                                 [spares = size == kReadBytes ? spares_ : nullptr](char* buffer) {
                                     std::unique_ptr<char[]> owned(buffer);
                                     if (!spares)
                                         return;
                                     std::lock_guard lock(spares->mutex);
                                     if (!spares->closed && spares->buffers.size() < kMostSpares)
                                         spares->buffers.push_back(std::move(owned));
                                 });
}

void widenPipe(int fd) {
#if defined(F_SETPIPE_SZ) && defined(F_GETPIPE_SZ)
    constexpr int kPipeBytes = 1 << 20;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && ::fcntl(fd, F_GETPIPE_SZ) < kPipeBytes)
        ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
#else
    static_cast<void>(fd);
#endif
}

TableReader::TableReader(std::string name, int fd, bool owned, Dialect format,
                         std::uint64_t recordLimit)
    : name_(std::move(name)), fd_(fd), owned_(owned), format_(format),
      limit_(static_cast<std::size_t>(
          std::min<std::uint64_t>(recordLimit, std::numeric_limits<std::size_t>::max() / 4 - 1))),
      spares_(std::make_shared<Spares>()) {
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
        regular_ = true;
        size_ = static_cast<std::uint64_t>(info.st_size);
    } else {
        widenPipe(fd_);
    }
}

TableReader::~TableReader() {
    if (owned_)
        ::close(fd_);
    // The blocks still in flight free their buffers as they end; the next
    // file's reader has its own.
    std::lock_guard lock(spares_->mutex);
    spares_->closed = true;
    spares_->buffers.clear();
}

std::vector<std::string> TableReader::header() {
    // Whatever the limit, so that a byte-order mark is seen whole.
    fill(regular_ ? static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, left() + 1))
                  : kBlockBytes);
    if (available().starts_with("\xEF\xBB\xBF"))
        start_ += 3; // a byte-order mark says nothing here
    std::optional<std::size_t> length;
    // One byte past the limit tells a record that ends there from a longer one.
    while (!(length = recordLength(format_, available(), eof_)) && !eof_ &&
           available().size() <= limit_)
        fill(std::min(std::max(2 * available().size(), kBlockBytes), limit_ + 1));
    if (length && *length > limit_)
        length.reset();
    if (!length && !available().empty())
        throw UsageError(name_ + ":1:1: the header is longer than " + std::to_string(limit_) +
                         " bytes (--max-record)");
    if (!length)
        throw UsageError(name_ + ":1:1: the input is empty; its first row must be the header");
    const std::string_view record = available().substr(0, *length);
    if (const std::optional<std::string> kind = binaryFileKind(record))
        throw UsageError(name_ + ": this is " + *kind);
    std::vector<std::string_view> fields;
    std::string scratch;
    std::vector<std::size_t> starts;
    const RecordProblem problem = splitRecord(format_, record, fields, scratch, &starts);
    if (!problem.what.empty()) {
        const Place place = placeOf(record, problem.offset, 1);
        const std::string hint = delimiterHint(record, format_);
        throw UsageError(
            name_ + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) +
            ": the header: " + std::string(problem.what) + (hint.empty() ? "" : "; " + hint));
    }
    std::vector<std::string> names(fields.begin(), fields.end());
    places_.clear();
    for (const Place& place : placesOf(record, starts, 1))
        places_.push_back(std::to_string(place.line) + ":" + std::to_string(place.column));
    start_ += *length;
    line_ += newlines(record);
    return names;
}

std::optional<RecordPiece> TableReader::next(std::uint64_t records, std::size_t bytes) {
    bytes = std::clamp<std::size_t>(bytes, 1, kBlockBytes);
    for (;;) {
        fillInPlace();
        const std::string_view data = available();
        std::size_t taken = 0;
        std::uint64_t count = 0;
        std::optional<std::size_t> length;
        while (count < records && taken < bytes) {
            length = recordLength(format_, data.substr(taken), eof_);
            if (!length || *length > limit_)
                break;
            taken += *length;
            ++count;
        }
        if (count > 0) {
            RecordPiece piece{data.substr(0, taken), buffer_, line_, std::nullopt};
            // A TSV record is one line; a CSV one may hold more inside quotes.
            line_ += format_.format == TableFormat::tsv ? count : newlines(piece.records);
            start_ += taken;
            return piece;
        }
        if (data.empty() && eof_)
            return std::nullopt;
        if (!length && data.size() <= limit_ && !eof_) {
            // A record longer than what is held, not yet than the limit.
            fill(std::min(std::max(2 * data.size(), kBlockBytes), limit_ + 1));
            continue;
        }
        // The first record runs past the limit: it is told, not held.
        RecordPiece piece{{}, nullptr, line_, placeOf(data, limit_, line_)};
        if (length) {
            line_ += newlines(data.substr(0, *length));
            start_ += *length;
        } else {
            skipRecord(data.size());
        }
        return piece;
    }
}

void TableReader::skipRecord(std::size_t held) {
    RecordEndScanner scanner(format_);
    for (;;) {
        const std::string_view data = available().substr(0, held);
        const std::optional<std::size_t> end = scanner.scan(data);
        const std::size_t dropped = end.value_or(data.size());
        line_ += newlines(data.substr(0, dropped));
        start_ += dropped;
        if (end || eof_)
            return;
        fill(kBlockBytes);
        held = available().size();
        if (held == 0)
            return;
    }
}

void TableReader::fill(std::size_t want) {
    if (end_ - start_ >= want || eof_)
        return;
    if (capacity_ - start_ < want) {
        // The blocks handed out may still view this buffer: what is held
        // (a record cut by its end) goes to the front of another.
        const std::size_t held = end_ - start_;
        // No larger than the rest of a small file (and one byte to see its
        // end); never smaller than what is wanted, so that reading goes on.
        const std::size_t size = std::max(
            want, regular_
                      ? static_cast<std::size_t>(std::min<std::uint64_t>(kReadBytes, left() + 1))
                      : kReadBytes);
        std::shared_ptr<char> next = newBuffer(size);
        if (held > 0)
            std::memcpy(next.get(), buffer_.get() + start_, held);
        buffer_ = std::move(next);
        capacity_ = size;
        start_ = 0;
        end_ = held;
    }
    while (end_ - start_ < want && readSome()) {
    }
}

void TableReader::fillInPlace() {
    if (!buffer_)
        fill(kBlockBytes);
    while (end_ - start_ < kBlockBytes && end_ < capacity_ && !eof_ && readSome()) {
    }
}

bool TableReader::readSome() {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
        if (got >= 0) {
            end_ += static_cast<std::size_t>(got);
            read_ += static_cast<std::uint64_t>(got);
            eof_ = got == 0;
            return !eof_;
        }
        if (errno != EINTR)
            throw SystemError(name_ + ": cannot read: " + std::strerror(errno));
    }
}

} // namespace vantrel::sweep
