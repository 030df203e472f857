#include "app/PlatformStartGuard.h"

#include "app/DisplayAnswer.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace vantrel {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// All the handler needs, made before it can run: a signal handler may
// neither allocate nor read the environment.
struct PlatformStartGuard {
    static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGABRT};
    sockaddr_un displays[3];
    socklen_t lengths[3];
    int count = 0;
    char line[256];
    std::size_t lineLength = 0;
    struct sigaction previous[std::size(kSignals)];
    struct sigaction previousPipe;
};
PlatformStartGuard guard;

void watchSocket(const std::string& path, bool abstract) {
    if (guard.count == static_cast<int>(std::size(guard.displays)) ||
        path.size() + 2 > sizeof guard.displays[0].sun_path)
        return;
    sockaddr_un& address = guard.displays[guard.count];
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    guard.lengths[guard.count++] =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
}

// The local sockets of the displays Qt may connect to.
void watchDisplays() {
    guard.count = 0;
    char* host = nullptr;
    int number = 0;
    if (!variable("DISPLAY").empty() && xcb_parse_display(nullptr, &host, &number, nullptr)) {
        if (!*host || std::strcmp(host, "unix") == 0) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            watchSocket(path, true);
            watchSocket(path, false);
        }
        std::free(host);
    }
    if (!variable("WAYLAND_DISPLAY").empty())
        watchSocket(waylandSocket().string(), false);
}

bool displaysGone() {
    int refusing = 0;
    for (int i = 0; i < guard.count; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&guard.displays[i]), guard.lengths[i]) !=
                0 &&
            (errno == ECONNREFUSED || errno == ENOENT))
            ++refusing;
        close(fd);
    }
    return guard.count > 0 && refusing == guard.count;
}

extern "C" void platformStartFault(int) {
    if (displaysGone()) {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, guard.line, guard.lineLength);
        _exit(EXIT_FAILURE);
    }
    // The default action is back (SA_RESETHAND): returning faults again, or
    // lets abort() go on, and leaves the core it would have left.
}

} // namespace

void guardPlatformStart() {
    watchDisplays();
    guard.lineLength = static_cast<std::size_t>(std::max(
        0, std::snprintf(guard.line, sizeof guard.line,
                         "vantrel: cannot open a window: the display went away as the platform "
                         "started (\"%s\")\n",
                         variable("QT_QPA_PLATFORM").c_str())));
    guard.lineLength = std::min(guard.lineLength, sizeof guard.line - 1);
    struct sigaction fault {};
    fault.sa_handler = platformStartFault;
    fault.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&fault.sa_mask);
    for (std::size_t i = 0; i < std::size(guard.kSignals); ++i)
        sigaction(guard.kSignals[i], &fault, &guard.previous[i]);
    // A write to a display that has gone is then an error Qt handles, not
    // the end of the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &guard.previousPipe);
}

void unguardPlatformStart() {
    for (std::size_t i = 0; i < std::size(guard.kSignals); ++i)
        sigaction(guard.kSignals[i], &guard.previous[i], nullptr);
    sigaction(SIGPIPE, &guard.previousPipe, nullptr);
}

} // namespace vantrel
