#include "app/DisplayAnswer.h"

#include <X11/Xauth.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace vantrel {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The answer of each display asked, so that no display makes the program
// wait twice.
DisplayAnswer remembered(const std::string& key, DisplayAnswer (*ask)()) {
    static std::map<std::string, DisplayAnswer> answers;
    const auto known = answers.find(key);
    return known != answers.end() ? known->second : answers[key] = ask();
}

// Waits up to the bound for the first byte of an answer on `fd`: Answers
// with it in `first`, Absent when the other side closes or fails.
DisplayAnswer awaitAnswer(int fd, char& first) {
    const auto deadline = std::chrono::steady_clock::now() + kDisplayAnswerBound;
    pollfd readable{fd, POLLIN, 0};
    for (auto left = kDisplayAnswerBound; left.count() > 0;
         left = std::chrono::duration_cast<std::chrono::milliseconds>(
             deadline - std::chrono::steady_clock::now())) {
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 1)
            break;
        return recv(fd, &first, 1, MSG_DONTWAIT) == 1 ? DisplayAnswer::Answers
                                                      : DisplayAnswer::Absent;
    }
    return DisplayAnswer::Silent;
}

// A connected socket to a local address, or -1.
int connectTo(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() + 2 > sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The connection set-up a local X server answers first, with the user's
// MIT-MAGIC-COOKIE-1 for the display when there is one, as xcb sends it.
std::string x11Setup(int number) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::string display = std::to_string(number);
    char cookie[] = "MIT-MAGIC-COOKIE-1";
    char* names[] = {cookie};
    int nameLengths[] = {static_cast<int>(std::strlen(cookie))};
    Xauth* auth = XauGetBestAuthByAddr(FamilyLocal, static_cast<unsigned short>(std::strlen(host)),
                                       host, static_cast<unsigned short>(display.size()),
                                       display.c_str(), 1, names, nameLengths);
    const std::string name = auth ? std::string(auth->name, auth->name_length) : "";
    const std::string data = auth ? std::string(auth->data, auth->data_length) : "";
    if (auth)
        XauDisposeAuth(auth);
    const auto padded = [](std::string text) {
        return text.append((4 - text.size() % 4) % 4, '\0');
    };
    const std::uint16_t header[] = {11, 0, static_cast<std::uint16_t>(name.size()),
                                    static_cast<std::uint16_t>(data.size()), 0};
    std::string setup(1, std::endian::native == std::endian::little ? 'l' : 'B');
    setup += '\0';
    setup.append(reinterpret_cast<const char*>(header), sizeof header);
    return setup + padded(name) + padded(data);
}

// A local X server is asked directly, without xcb_connect, which waits
// without a bound; a stopped one accepts the connection and stays silent.
// Its first byte says whether it lets the program in (1) or not (0, 2: as
// xcb_connect would have failed, and Qt after it).
DisplayAnswer askLocalX11(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    int fd = connectTo(path, true);
    if (fd < 0)
        fd = connectTo(path, false);
    if (fd < 0)
        return DisplayAnswer::Absent;
    const std::string setup = x11Setup(number);
    char status = 0;
    DisplayAnswer reach =
        send(fd, setup.data(), setup.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(setup.size())
            ? awaitAnswer(fd, status)
            : DisplayAnswer::Absent;
    if (reach == DisplayAnswer::Answers && status != 1)
        reach = DisplayAnswer::Absent;
    close(fd);
    return reach;
}

// Any other display (over TCP, say) through xcb_connect on a thread of its
// own; one that never answers is left behind, blocked, and ends with the
// process.
DisplayAnswer askRemoteX11() {
    // Plain mutex and condition variable, which race detectors follow.
    struct Answer {
        std::mutex mutex;
        std::condition_variable given;
        std::optional<bool> connected;
    };
    const auto answer = std::make_shared<Answer>();
    const auto connectOnce = [answer] {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool connected = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        const std::lock_guard lock(answer->mutex);
        answer->connected = connected;
        answer->given.notify_one();
    };
    try {
        std::thread(connectOnce).detach();
    } catch (const std::system_error&) {
        connectOnce(); // no thread to spare: unbounded, as Qt itself would be
    }
    std::unique_lock lock(answer->mutex);
    if (!answer->given.wait_for(lock, kDisplayAnswerBound,
                                [&] { return answer->connected.has_value(); }))
        return DisplayAnswer::Silent;
    return *answer->connected ? DisplayAnswer::Answers : DisplayAnswer::Absent;
}

DisplayAnswer askX11() {
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(nullptr, &host, &number, nullptr))
        return DisplayAnswer::Absent;
    const bool local = !*host || std::strcmp(host, "unix") == 0;
    std::free(host);
    return local ? askLocalX11(number) : askRemoteX11();
}

// A compositor answers a wl_display.sync (object 1, request 0, a new
// callback 2; 12 bytes in the host's byte order) at once; one that has died
// refuses the connection, one that is stopped accepts it and stays silent.
DisplayAnswer askWayland() {
    const int fd = connectTo(waylandSocket().string(), false);
    if (fd < 0)
        return DisplayAnswer::Absent;
    const std::uint32_t sync[] = {1, 12u << 16, 2};
    char first = 0;
    const DisplayAnswer reach = send(fd, sync, sizeof sync, MSG_NOSIGNAL) == sizeof sync
                                    ? awaitAnswer(fd, first)
                                    : DisplayAnswer::Absent;
    close(fd);
    return reach;
}

} // namespace

DisplayAnswer askX11Display() {
    if (variable("DISPLAY").empty())
        return DisplayAnswer::Absent;
    return remembered("x11 " + variable("DISPLAY"), askX11);
}

std::filesystem::path waylandSocket() {
    const std::filesystem::path name = variable("WAYLAND_DISPLAY");
    return name.is_absolute() ? name : std::filesystem::path(variable("XDG_RUNTIME_DIR")) / name;
}

DisplayAnswer askWaylandDisplay() {
    if (variable("WAYLAND_DISPLAY").empty())
        return DisplayAnswer::Absent;
    return remembered("wayland " + waylandSocket().string(), askWayland);
}

} // namespace vantrel
