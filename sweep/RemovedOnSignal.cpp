/*
 * Cleans up when one of four ending signals arrives: registered process groups are killed,
 * registered files and folders removed, and the signal then takes its default action. Objects
 * claim slots in fixed tables under a mutex and free them when destroyed. The handler scans the
 * same tables through atomics alone, since the thread it interrupts may hold that mutex. The first
 * registration installs the handler.
 */
#include "sweep/RemovedOnSignal.h"

#include "sweep/Errors.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>
#include <string_view>

namespace vantrel::sweep {

namespace {

// The handler reads these without a lock: a path is published whole by one
// atomic store, and withdrawn before its storage goes.
struct Slot {
    std::atomic<const char*> path{nullptr};
    std::atomic<RemovedOnSignal::Kind> kind{RemovedOnSignal::Kind::file};
};
// A signal handler may use only lock-free atomics.
static_assert(std::atomic<RemovedOnSignal::Kind>::is_always_lock_free);

// 0: free.
std::array<std::atomic<pid_t>, 8> groups;
static_assert(std::atomic<pid_t>::is_always_lock_free);
static_assert(std::atomic<const char*>::is_always_lock_free);

constexpr std::size_t kSlots = 256;
std::array<Slot, kSlots> slots;
std::mutex registration;

constexpr std::array kSignals{SIGHUP, SIGINT, SIGPIPE, SIGTERM};

extern "C" void removeAndEnd(int signal) {
    // Groups go first, and each leader is waited for, so that it cannot create files once the
    // removal has begun.
    for (std::atomic<pid_t>& group : groups) {
        if (const pid_t leader = group.load()) {
            ::kill(-leader, SIGKILL);
            ::waitpid(leader, nullptr, 0);
        }
    }
    for (Slot& slot : slots) {
        const char* path = slot.path.load();
        if (path && slot.kind.load() == RemovedOnSignal::Kind::file)
            ::unlink(path);
    }
    for (Slot& slot : slots) {
        const char* path = slot.path.load();
        if (path && slot.kind.load() == RemovedOnSignal::Kind::flatFolder)
            removeFlatFolder(path);
    }
    // Plain folders come last: rmdir fails on a folder that still holds registered files or
    // folders.
    for (Slot& slot : slots) {
        const char* path = slot.path.load();
        if (path && slot.kind.load() == RemovedOnSignal::Kind::folder)
            ::rmdir(path);
    }
    // Dying by the signal itself, not by an exit code, shows the parent process what ended this
    // one.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal); // delivered, as the default action, once the handler returns
}

sigset_t handledSignals() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal : kSignals)
        ::sigaddset(&set, signal);
    return set;
}

void installHandlers() {
    for (const int signal : kSignals) {
        struct sigaction old {};
        // A signal ignored from the start, as SIGHUP is under nohup, stays ignored.
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        ::sigfillset(&action.sa_mask); // no other of them inside the handler
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

std::once_flag installed;

RemovedOnSignal::RemovedOnSignal(std::string path, Kind kind) : path_(std::move(path)) {
    std::call_once(installed, installHandlers);
    std::lock_guard lock(registration);
    for (slot_ = 0; slot_ < kSlots; ++slot_) {
        if (!slots[slot_].path.load()) {
            // The kind goes in before the path: once the handler sees a path, it must not read the
            // kind left by the slot's previous owner.
            slots[slot_].kind.store(kind);
            slots[slot_].path.store(path_.c_str());
            return;
        }
    }
    // A throwing constructor means no destructor call, so slot_ is not used as an index when it
    // equals kSlots.
    throw SystemError(path_ + ": too many temporary files at once");
}

RemovedOnSignal::~RemovedOnSignal() {
    std::lock_guard lock(registration);
    // Ends the registration only; whatever is at the path stays. path_ is destroyed after this
    // body, so the handler finds no dangling pointer.
    slots[slot_].path.store(nullptr);
}

// `group` must be nonzero, as 0 marks a free slot, and is also the leader's process id, which the
// handler waits for.
EndedOnSignal::EndedOnSignal(pid_t group) {
    std::call_once(installed, installHandlers);
    std::lock_guard lock(registration);
    for (slot_ = 0; slot_ < groups.size(); ++slot_) {
        if (!groups[slot_].load()) {
            groups[slot_].store(group);
            return;
        }
    }
    throw SystemError("too many child processes at once");
}

EndedOnSignal::~EndedOnSignal() {
    std::lock_guard lock(registration);
    groups[slot_].store(0);
}

SignalsHeld::SignalsHeld() {
    const sigset_t set = handledSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

// Runs inside the signal handler, so it keeps to system calls and a stack buffer; opendir would
// allocate. Subfolders are not entered: unlinkat without AT_REMOVEDIR fails on them, and the final
// rmdir then fails too.
void removeFlatFolder(const char* folder) noexcept {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Removing entries while reading the folder may skip some: read it
        // again until a pass finds nothing left to remove.
        alignas(struct dirent64) char buffer[4096];
        // An entry that cannot be removed does not set `removed`, so the passes come to an end.
        for (bool removed = true; removed;) {
            removed = false;
            ::lseek(fd, 0, SEEK_SET);
            for (;;) {
                const ssize_t got =
                    ::getdents64(fd, reinterpret_cast<struct dirent64*>(buffer), sizeof buffer);
                if (got <= 0)
                    break;
                for (ssize_t at = 0; at < got;) {
                    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                    at += entry->d_reclen;
                    const std::string_view name = entry->d_name;
                    if (name != "." && name != ".." && ::unlinkat(fd, entry->d_name, 0) == 0)
                        removed = true;
                }
            }
        }
        ::close(fd);
    }
    ::rmdir(folder);
}

} // namespace vantrel::sweep
