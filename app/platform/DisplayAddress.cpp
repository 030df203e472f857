/*
 * Builds Unix socket addresses for the displays named in the environment and matches the process's
 * open sockets against such addresses. displaySockets() fills LocalAddress values up front;
 * connect() and names() then work from the stored bytes and length alone. shutDownSockets() hands
 * each connected peer's address to its caller's predicate, which can use names() to decide.
 */
#include "app/platform/DisplayAddress.h"

#include <dirent.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace vantrel {

std::string environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

LocalAddress::LocalAddress(const std::string& path, bool abstract) {
    address.sun_family = AF_UNIX;
    // The two spare bytes cover a leading zero (abstract) and a terminating one (file). A path
    // that is refused leaves length at 0, which connect() and names() take as no address.
    if (path.empty() || path.size() + 2 > sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    // The terminating zero is not counted: with a two-byte family, "/tmp/.X11-unix/X0" (17
    // characters) gives 19 as a file and 20 as an abstract name, where every counted byte belongs
    // to the name.
    length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
}

int LocalAddress::connect(int flags) const {
    if (length == 0)
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool LocalAddress::names(const sockaddr_un& peer, socklen_t peerLength) const {
    constexpr auto kPath = offsetof(sockaddr_un, sun_path);
    // An unnamed peer returns no bytes of sun_path, so there is nothing to compare.
    if (length == 0 || peer.sun_family != AF_UNIX || peerLength <= kPath)
        return false;
    const bool abstract = address.sun_path[0] == '\0';
    if (abstract != (peer.sun_path[0] == '\0'))
        return false;
    // A file's name may come back with its terminating zero counted.
    if (abstract)
        return peerLength == length &&
               std::memcmp(peer.sun_path, address.sun_path, length - kPath) == 0;
    return std::strncmp(peer.sun_path, address.sun_path, sizeof peer.sun_path) == 0;
}

std::filesystem::path waylandSocket() {
    const std::filesystem::path name = environmentVariable("WAYLAND_DISPLAY");
    return name.is_absolute()
               ? name
               : std::filesystem::path(environmentVariable("XDG_RUNTIME_DIR")) / name;
}

int shutDownSockets(
    const std::function<bool(const sockaddr_storage& peer, socklen_t length)>& cut) {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return 0;
    int done = 0;
    while (const dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        // "." and ".." would become descriptor 0 through atoi. getpeername() fails for anything
        // but a connected socket, so `cut` sees only those; shutdown() leaves the descriptor open
        // for its owner to close.
        if (entry->d_name[0] != '.' && fd != dirfd(folder) &&
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            cut(peer, length) && shutdown(fd, SHUT_RDWR) == 0)
            ++done;
    }
    closedir(folder);
    return done;
}

std::vector<LocalAddress> displaySockets() {
    std::vector<LocalAddress> sockets;
    char* host = nullptr;
    int number = 0;
    if (!environmentVariable("DISPLAY").empty() &&
        xcb_parse_display(nullptr, &host, &number, nullptr)) {
        // ":0" gives an empty host and "unix:0" gives "unix"; a host such as "remote" adds no
        // socket.
        if (!*host || std::strcmp(host, "unix") == 0) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            sockets.emplace_back(path, true);
            sockets.emplace_back(path, false);
        }
        std::free(host);
    }
    if (!environmentVariable("WAYLAND_DISPLAY").empty())
        sockets.emplace_back(waylandSocket().string(), false);
    return sockets;
}

} // namespace vantrel
