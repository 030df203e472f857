#include "app/platform/DisplayProbe.h"

#include "app/platform/DisplayAddress.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace vantrel {
namespace {

// Runs the handshake `connects` here, bounded by a thread of its own that
// shuts down the display's connection once the bound has passed: its
// client library gives it no bound, and the answer is then Silent. The
// handshake is not handed to that thread, whose start and wake-up would
// lengthen every start on a busy machine.
DisplayAnswer askWithinBound(bool (*connects)()) {
    // Plain mutex and condition variable, which race detectors follow.
    struct Bound {
        std::mutex mutex;
        std::condition_variable done;
        bool answered = false;
        bool cut = false;
    };
    const auto bound = std::make_shared<Bound>();
    const auto watch = [bound, displays = displaySockets()] {
        std::unique_lock lock(bound->mutex);
        if (bound->done.wait_for(lock, kDisplayAnswerBound, [&] { return bound->answered; }))
            return;
        bound->cut = true;
        // The display's local socket, or one over the network: the program
        // has no other before Qt starts.
        shutDownSockets([&](const sockaddr_storage& peer, socklen_t length) {
            const auto& local = reinterpret_cast<const sockaddr_un&>(peer);
            return peer.ss_family == AF_INET || peer.ss_family == AF_INET6 ||
                   std::any_of(displays.begin(), displays.end(), [&](const LocalAddress& display) {
                       return display.names(local, length);
                   });
        });
    };
    try {
        std::thread(watch).detach();
    } catch (const std::system_error&) {
        // No thread to spare: unbounded, as Qt itself would be.
    }
    const bool connected = connects();
    const std::lock_guard lock(bound->mutex);
    bound->answered = true;
    bound->done.notify_one();
    if (bound->cut)
        return DisplayAnswer::Silent;
    return connected ? DisplayAnswer::Answers : DisplayAnswer::Absent;
}

// libxcb writes a server's refusal (its reason, without a line end) to
// standard error itself; the program says it in its own line. Nothing else
// writes meanwhile: the program waits for the answer.
class QuietStandardError {
public:
    QuietStandardError() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
        const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nothing >= 0)
            dup2(nothing, STDERR_FILENO);
        if (nothing >= 0)
            close(nothing);
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

// xcb_connect returns once the server's set-up reply is complete; an error
// then means a refusal (a wrong cookie, say) or a reply that makes no sense.
bool x11Connects() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected =
        xcb_connection_has_error(connection) == 0 && xcb_get_setup(connection) != nullptr;
    xcb_disconnect(connection);
    return connected;
}

// A round trip is what a compositor answers at once; bytes that are no
// message end the connection with a protocol error. libwayland-client is
// loaded only to ask a Wayland display (Qt's Wayland plugin loads it then
// anyway): on X11 and offscreen the start does not pay for it.
bool waylandConnects() {
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return false;
    const auto connect =
        reinterpret_cast<decltype(&wl_display_connect)>(dlsym(library, "wl_display_connect"));
    const auto roundTrip =
        reinterpret_cast<decltype(&wl_display_roundtrip)>(dlsym(library, "wl_display_roundtrip"));
    const auto disconnect =
        reinterpret_cast<decltype(&wl_display_disconnect)>(dlsym(library, "wl_display_disconnect"));
    wl_display* display =
        connect && roundTrip && disconnect ? connect(waylandSocket().c_str()) : nullptr;
    if (!display)
        return false;
    const bool answered = roundTrip(display) >= 0;
    disconnect(display);
    return answered;
}

} // namespace

DisplayAnswer askX11Display() {
    if (environmentVariable("DISPLAY").empty())
        return DisplayAnswer::Absent;
    const QuietStandardError quiet;
    return askWithinBound(x11Connects);
}

DisplayAnswer askWaylandDisplay() {
    // A connection handed over by the compositor is taken by the first
    // client that connects: it is Qt's.
    if (!environmentVariable("WAYLAND_SOCKET").empty())
        return DisplayAnswer::Answers;
    if (environmentVariable("WAYLAND_DISPLAY").empty())
        return DisplayAnswer::Absent;
    return askWithinBound(waylandConnects);
}

} // namespace vantrel
