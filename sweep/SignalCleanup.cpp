/*
 * Keeps a fixed table of slots, each naming a file, a folder or a process group, which a signal
 * handler clears away before the signal ends the process. A SignalCleanup object claims a slot,
 * fills it and marks it active; its destructor frees the slot and leaves the thing itself alone.
 * The first claim installs the handlers. The slot's atomic state is what the objects and the
 * handler share, so the handler acts on a slot only once it is completely filled.
 */
#include "sweep/SignalCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace vantrel::sweep {

namespace {

constexpr std::array kHandled{SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT};

// A slot goes from free to filling to active and back to free. Filling keeps other claims away
// while the handler still passes the slot over.
enum State : int { kFree, kFilling, kActive };

struct Slot {
    std::atomic<int> state{kFree};
    SignalCleanup::Kind kind = SignalCleanup::Kind::file;
    pid_t group = 0;
    char path[4096] = {};
};

// Fixed storage: the handler may neither allocate nor lock.
std::array<Slot, 8> slots;
static_assert(std::atomic<int>::is_always_lock_free);

sigset_t handledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kHandled)
        sigaddset(&set, signal);
    return set;
}

void onSignal(int signal) {
    const int savedErrno = errno;
    // The children first, so that none writes into a folder being removed.
    for (Slot& slot : slots) {
        // The acquire load pairs with the release store in the constructors: a slot seen as active
        // has its kind, group and path fully written.
        if (slot.state.load(std::memory_order_acquire) == kActive &&
            slot.kind == SignalCleanup::Kind::processGroup) {
            ::kill(-slot.group, SIGKILL);
            ::waitpid(slot.group, nullptr, 0);
        }
    }
    for (const SignalCleanup::Kind kind :
         {SignalCleanup::Kind::file, SignalCleanup::Kind::folder}) {
        for (Slot& slot : slots) {
            if (slot.state.load(std::memory_order_acquire) != kActive || slot.kind != kind)
                continue;
            if (kind == SignalCleanup::Kind::file)
                ::unlink(slot.path);
            else
                removeFlatFolder(slot.path);
        }
    }
    // Blocked while this handler runs, the signal ends the process as it
    // returns, with the status the parent expects.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = savedErrno;
}

void installHandlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = onSignal;
        // The whole set is blocked while the handler runs, so a second handled signal cannot
        // interrupt the cleanup in this thread.
        action.sa_mask = handledSet();
        for (const int signal : kHandled) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
                continue; // nohup, or a background job: it stays ignored
            ::sigaction(signal, &action, nullptr);
        }
    });
}

int claimSlot() {
    installHandlers();
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // Set afresh for each slot, because a failed exchange overwrites it with the state it
        // found.
        int expected = kFree;
        if (slots[k].state.compare_exchange_strong(expected, kFilling))
            return static_cast<int>(k);
    }
    throw std::length_error("too many temporary paths at once");
}

} // namespace

// Blocks the signals in the calling thread only, so the object must be destroyed in that same
// thread. Restoring the previous mask lets these objects nest.
SignalsHeld::SignalsHeld() {
    const sigset_t set = handledSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

SignalCleanup::SignalCleanup(Kind kind, const std::string& path) {
    // The longest path is 4095 characters, leaving room for the null. The test precedes the claim
    // because a constructor that raises runs no destructor, and the slot would never be freed.
    if (path.size() >= sizeof slots[0].path)
        throw std::length_error("a temporary path too long to track");
    slot_ = claimSlot();
    Slot& slot = slots[static_cast<std::size_t>(slot_)];
    slot.kind = kind;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(kActive, std::memory_order_release);
}

SignalCleanup::SignalCleanup(pid_t processGroup) {
    slot_ = claimSlot();
    Slot& slot = slots[static_cast<std::size_t>(slot_)];
    slot.kind = Kind::processGroup;
    slot.group = processGroup;
    slot.state.store(kActive, std::memory_order_release);
}

SignalCleanup::~SignalCleanup() {
    slots[static_cast<std::size_t>(slot_)].state.store(kFree, std::memory_order_release);
}

// Works with a descriptor and a stack buffer, since opendir would allocate. A subfolder is not
// unlinked, so the final rmdir then fails and the folder stays.
void removeFlatFolder(const char* folder) noexcept {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Removing entries while reading the folder may skip some: read it
        // again until a pass finds nothing left to remove.
        alignas(struct dirent64) char buffer[4096];
        // A file that cannot be removed does not set the flag, so it cannot keep the loop going.
        for (bool removed = true; removed;) {
            removed = false;
            ::lseek(fd, 0, SEEK_SET);
            for (;;) {
                const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                // Records vary in length, so each one's d_reclen leads to the next.
                for (ssize_t at = 0; at < got;) {
                    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                    at += entry->d_reclen;
                    const char* name = entry->d_name;
                    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                        continue;
                    if (::unlinkat(fd, name, 0) == 0)
                        removed = true;
                }
            }
        }
        ::close(fd);
    }
    ::rmdir(folder);
}

} // namespace vantrel::sweep
