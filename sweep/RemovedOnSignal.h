#pragma once

// Files of the run's own making (the output's temporary file, the plot's
// folder) that a signal ending the process (SIGHUP, SIGINT, SIGPIPE, SIGTERM)
// must not leave behind. While an object of this class lives, its path is
// removed by the signal's handler, which then ends the process as the signal
// would have; on every other exit the owner removes or keeps the file. A
// signal the process ignores at the first registration stays ignored.

#include <cstddef>
#include <string>

namespace vantrel::sweep {

class RemovedOnSignal {
public:
    enum class Kind { file, folder }; // a folder is removed after every file, and only if empty

    // Raises SystemError when too many paths are registered at once.
    explicit RemovedOnSignal(std::string path, Kind kind = Kind::file);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::size_t slot_;
};

} // namespace vantrel::sweep
