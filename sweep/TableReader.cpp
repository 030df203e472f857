#include "sweep/TableReader.h"

#include "sweep/Errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

namespace vantrel::sweep {

namespace {

std::uint64_t newlines(std::string_view text) {
    return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TableReader::TableReader(std::string name, int fd, bool owned, TableFormat format,
                         std::uint64_t recordLimit)
    : name_(std::move(name)), fd_(fd), owned_(owned), format_(format),
      limit_(static_cast<std::size_t>(
          std::min<std::uint64_t>(recordLimit, std::numeric_limits<std::size_t>::max() / 4 - 1))) {
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
        regular_ = true;
        size_ = static_cast<std::uint64_t>(info.st_size);
    } else if (S_ISFIFO(info.st_mode)) {
        // A larger pipe lets each read take more, with fewer turns of the
        // writer in between; where the system refuses, the pipe stays as it is.
        ::fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
    }
}

TableReader::~TableReader() {
    if (owned_)
        ::close(fd_);
}

std::vector<std::string> TableReader::header() {
    fill(kBlockBytes); // whatever the limit, so that a byte-order mark is seen whole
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
    std::vector<std::string_view> fields;
    std::string scratch;
    std::vector<std::size_t> starts;
    const RecordProblem problem = splitRecord(format_, record, fields, scratch, &starts);
    if (!problem.what.empty()) {
        const Place place = placeOf(record, problem.offset, 1);
        throw UsageError(name_ + ":" + std::to_string(place.line) + ":" +
                         std::to_string(place.column) +
                         ": the header: " + std::string(problem.what));
    }
    std::vector<std::string> names(fields.begin(), fields.end());
    places_.clear();
    for (const Place& place : placesOf(record, starts, 1))
        places_.push_back(std::to_string(place.line) + ":" + std::to_string(place.column));
    start_ += *length;
    line_ += newlines(record);
    return names;
}

std::optional<RecordPiece> TableReader::next(std::uint64_t records) {
    for (;;) {
        fill(kBlockBytes);
        const std::string_view data = available();
        std::size_t taken = 0;
        std::uint64_t count = 0;
        std::optional<std::size_t> length;
        while (count < records && taken < kBlockBytes) {
            length = recordLength(format_, data.substr(taken), eof_);
            if (!length || *length > limit_)
                break;
            taken += *length;
            ++count;
        }
        if (count > 0) {
            RecordPiece piece{std::make_shared<const std::string>(data.substr(0, taken)), line_,
                              std::nullopt};
            line_ += newlines(*piece.records);
            start_ += taken;
            return piece;
        }
        if (data.empty() && eof_)
            return std::nullopt;
        if (!length && data.size() <= limit_ && !eof_) {
            // A record longer than the buffer, not yet than the limit.
            fill(std::min(std::max(2 * data.size(), kBlockBytes), limit_ + 1));
            continue;
        }
        // The first record runs past the limit: it is told, not held.
        RecordPiece piece{nullptr, line_, placeOf(data, limit_, line_)};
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
    // What is held moves to the front; the buffer grows only to what is
    // wanted, once, so that reading a long record costs what its bytes do.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (buffer_.size() < want)
        buffer_.resize(want);
    while (end_ < want && !eof_) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw SystemError(name_ + ": cannot read: " + std::strerror(errno));
        }
        end_ += static_cast<std::size_t>(got);
        eof_ = got == 0;
    }
}

} // namespace vantrel::sweep
