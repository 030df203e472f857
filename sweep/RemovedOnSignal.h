#pragma once

// Files of the run's own making (the output's temporary file, the plot's
// folder) and child process groups (gnuplot) that a signal ending the process
// (SIGHUP, SIGINT, SIGPIPE, SIGTERM) must not leave behind. While an object of
// these classes lives, the signal's handler ends its process group or removes
// its path, and then ends the process as the signal would have; on every
// other exit the owner removes or keeps the file. A signal the process ignores
// at the first registration stays ignored.

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace vantrel::sweep {

class RemovedOnSignal {
public:
    // A folder is removed after every file, and only if empty; a flat folder
    // with the files directly in it.
    enum class Kind { file, folder, flatFolder };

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

// A child's process group, ended (SIGKILL) and its leader reaped by the
// handler before any path is removed, so that no child writes into a folder
// being removed. Raises SystemError when too many are registered at once.
class EndedOnSignal {
public:
    explicit EndedOnSignal(pid_t group);
    ~EndedOnSignal();
    EndedOnSignal(const EndedOnSignal&) = delete;
    EndedOnSignal& operator=(const EndedOnSignal&) = delete;

private:
    std::size_t slot_;
};

// While one lives, the handled signals wait in this thread: a path made and
// registered under it cannot be left behind by a signal in between.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Removes the files directly inside `folder`, then the folder.
// Async-signal-safe: the handler's way, and the owner's on an ordinary end.
void removeFlatFolder(const char* folder) noexcept;

} // namespace vantrel::sweep
