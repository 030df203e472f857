#include "sweep/RemovedOnSignal.h"

#include "sweep/Errors.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace vantrel::sweep {

namespace {

// The handler reads these without a lock: a path is published whole by one
// atomic store, and withdrawn before its storage goes.
struct Slot {
    std::atomic<const char*> path{nullptr};
    std::atomic<bool> folder{false};
};
static_assert(std::atomic<const char*>::is_always_lock_free);

constexpr std::size_t kSlots = 256;
std::array<Slot, kSlots> slots;
std::mutex registration;

constexpr std::array kSignals{SIGHUP, SIGINT, SIGPIPE, SIGTERM};

extern "C" void removeAndEnd(int signal) {
    for (Slot& slot : slots) {
        const char* path = slot.path.load();
        if (path && !slot.folder.load())
            ::unlink(path);
    }
    for (Slot& slot : slots) {
        const char* path = slot.path.load();
        if (path && slot.folder.load())
            ::rmdir(path);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal); // delivered, as the default action, once the handler returns
}

void installHandlers() {
    for (const int signal : kSignals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        ::sigfillset(&action.sa_mask); // no other of them inside the handler
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

RemovedOnSignal::RemovedOnSignal(std::string path, Kind kind) : path_(std::move(path)) {
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    std::lock_guard lock(registration);
    for (slot_ = 0; slot_ < kSlots; ++slot_) {
        if (!slots[slot_].path.load()) {
            slots[slot_].folder.store(kind == Kind::folder);
            slots[slot_].path.store(path_.c_str());
            return;
        }
    }
    throw SystemError(path_ + ": too many temporary files at once");
}

RemovedOnSignal::~RemovedOnSignal() {
    std::lock_guard lock(registration);
    slots[slot_].path.store(nullptr);
}

} // namespace vantrel::sweep
