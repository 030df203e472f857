#pragma once

// Where the displays of the environment are: the variables Qt reads, the
// local sockets of DISPLAY and WAYLAND_DISPLAY, and a local socket address
// that a signal handler can still connect to.

#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {

// The variable's value, empty when unset.
std::string environmentVariable(const char* name);

// A Unix socket's address, made in advance: connecting to it then needs
// neither allocation nor the environment.
struct LocalAddress {
    sockaddr_un address{};
    socklen_t length = 0;

    // Empty (length 0) when `path` does not fit.
    LocalAddress(const std::string& path, bool abstract);
    // A connected socket, or -1; `flags` are socket(2)'s type flags.
    int connect(int flags) const;
    // Whether `peer`, as getpeername(2) gives it, is this address.
    bool names(const sockaddr_un& peer, socklen_t peerLength) const;
};

// The socket of WAYLAND_DISPLAY: the name itself when absolute, else in
// XDG_RUNTIME_DIR.
std::filesystem::path waylandSocket();

// Shuts down each connected socket of the process for which `cut` holds,
// given its peer's address: whoever waits on it then sees it closed.
// Returns how many.
int shutDownSockets(const std::function<bool(const sockaddr_storage& peer, socklen_t length)>& cut);

// The local sockets of the displays named by DISPLAY and WAYLAND_DISPLAY:
// an X server on this machine listens on an abstract socket and a file of
// the same name; one over TCP has none.
std::vector<LocalAddress> displaySockets();

} // namespace vantrel
