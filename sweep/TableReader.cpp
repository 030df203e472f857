#include "sweep/TableReader.h"

#include "sweep/Errors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace vantrel::sweep {

TableReader::TableReader(std::string name, int fd, bool owned, TableFormat format)
    : name_(std::move(name)), fd_(fd), owned_(owned), format_(format) {
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
        size_ = static_cast<std::uint64_t>(info.st_size);
}

TableReader::~TableReader() {
    if (owned_)
        ::close(fd_);
}

std::vector<std::string> TableReader::header() {
    fill(kBlockBytes);
    if (buffer_.starts_with("\xEF\xBB\xBF"))
        start_ = 3; // a byte-order mark says nothing here
    std::optional<std::size_t> length;
    while (!(length = recordLength(format_, available(), eof_)) && !eof_)
        fill(std::max(2 * available().size(), kBlockBytes));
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
    for (const std::size_t start : starts) {
        const Place place = placeOf(record, start, 1);
        places_.push_back(std::to_string(place.line) + ":" + std::to_string(place.column));
    }
    start_ += *length;
    line_ += static_cast<std::uint64_t>(std::count(record.begin(), record.end(), '\n'));
    return names;
}

std::shared_ptr<const std::string> TableReader::next(std::uint64_t records,
                                                     std::uint64_t& firstLine) {
    for (;;) {
        fill(kBlockBytes);
        const std::string_view data = available();
        std::size_t taken = 0;
        std::uint64_t count = 0;
        while (count < records && taken < kBlockBytes) {
            const std::optional<std::size_t> length =
                recordLength(format_, data.substr(taken), eof_);
            if (!length)
                break;
            taken += *length;
            ++count;
        }
        if (count == 0) {
            if (eof_)
                return nullptr;
            fill(std::max(2 * data.size(), kBlockBytes)); // a record longer than the buffer
            continue;
        }
        auto block = std::make_shared<const std::string>(data.substr(0, taken));
        firstLine = line_;
        line_ += static_cast<std::uint64_t>(std::count(block->begin(), block->end(), '\n'));
        start_ += taken;
        return block;
    }
}

void TableReader::fill(std::size_t want) {
    if (available().size() >= want || eof_)
        return;
    buffer_.erase(0, start_);
    start_ = 0;
    while (buffer_.size() < want && !eof_) {
        const std::size_t old = buffer_.size();
        buffer_.resize(std::max(want, old + 64 * 1024));
        const ssize_t got = ::read(fd_, buffer_.data() + old, buffer_.size() - old);
        if (got < 0) {
            buffer_.resize(old);
            if (errno == EINTR)
                continue;
            throw SystemError(name_ + ": cannot read: " + std::strerror(errno));
        }
        buffer_.resize(old + static_cast<std::size_t>(got));
        eof_ = got == 0;
    }
}

} // namespace vantrel::sweep
