#pragma once

// Temporary files, folders and child process groups of our own that a signal
// ending the process (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT) must not leave
// behind. The handler ends the tracked process groups, removes the tracked
// paths (a folder with the files directly in it) and then lets the signal end
// the process as it would have. A signal the process was started ignoring
// stays ignored.

#include <sys/types.h>

#include <csignal>
#include <string>

namespace vantrel::sweep {

// While one lives, the handled signals wait: a path made and tracked under it
// can never be left behind by a signal arriving in between.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// One tracked thing, untracked (not removed) when it is destroyed. A few may
// live at once; raises std::length_error beyond them, std::length_error also
// for a path longer than the handler can hold.
class SignalCleanup {
public:
    enum class Kind { file, folder, processGroup };

    SignalCleanup(Kind kind, const std::string& path);
    explicit SignalCleanup(pid_t processGroup);
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

private:
    int slot_;
};

// Removes the files directly inside `folder`, then the folder; what the
// signal handler does, also for an ordinary end. Async-signal-safe.
void removeFlatFolder(const char* folder) noexcept;

} // namespace vantrel::sweep
