#include "app/DisplayCheck.h"

#include <QString>
#include <QtGlobal>

#include <X11/Xauth.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

enum class Reach { Absent, Silent, Answers };

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms Qt will try, in its order.
std::vector<std::string> platformCandidates() {
    std::string named = environment("QT_QPA_PLATFORM");
    if (named.empty())
        named = kPreferredPlatforms;
    std::vector<std::string> candidates;
    std::string_view rest = named;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        candidates.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return candidates;
}

// The answer of each display asked, so that no display makes the program
// wait twice.
Reach remembered(const std::string& key, Reach (*ask)()) {
    static std::map<std::string, Reach> answers;
    const auto known = answers.find(key);
    return known != answers.end() ? known->second : answers[key] = ask();
}

// Waits up to the bound for the first byte of an answer on `fd`: Answers
// with it in `first`, Absent when the other side closes or fails.
Reach awaitAnswer(int fd, char& first) {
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
        return recv(fd, &first, 1, MSG_DONTWAIT) == 1 ? Reach::Answers : Reach::Absent;
    }
    return Reach::Silent;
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
Reach askLocalX11(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    int fd = connectTo(path, true);
    if (fd < 0)
        fd = connectTo(path, false);
    if (fd < 0)
        return Reach::Absent;
    const std::string setup = x11Setup(number);
    char status = 0;
    Reach reach =
        send(fd, setup.data(), setup.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(setup.size())
            ? awaitAnswer(fd, status)
            : Reach::Absent;
    if (reach == Reach::Answers && status != 1)
        reach = Reach::Absent;
    close(fd);
    return reach;
}

// Any other display (over TCP, say) through xcb_connect on a thread of its
// own; one that never answers is left behind, blocked, and ends with the
// process.
Reach askRemoteX11() {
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
        return Reach::Silent;
    return *answer->connected ? Reach::Answers : Reach::Absent;
}

Reach askX11() {
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(nullptr, &host, &number, nullptr))
        return Reach::Absent;
    const bool local = !*host || std::strcmp(host, "unix") == 0;
    std::free(host);
    return local ? askLocalX11(number) : askRemoteX11();
}

Reach x11Reach() {
    if (environment("DISPLAY").empty())
        return Reach::Absent;
    return remembered("x11 " + environment("DISPLAY"), askX11);
}

std::filesystem::path waylandSocket() {
    const std::filesystem::path name = environment("WAYLAND_DISPLAY");
    return name.is_absolute() ? name : std::filesystem::path(environment("XDG_RUNTIME_DIR")) / name;
}

// A compositor answers a wl_display.sync (object 1, request 0, a new
// callback 2; 12 bytes in the host's byte order) at once; one that has died
// refuses the connection, one that is stopped accepts it and stays silent.
Reach askWayland() {
    const int fd = connectTo(waylandSocket().string(), false);
    if (fd < 0)
        return Reach::Absent;
    const std::uint32_t sync[] = {1, 12u << 16, 2};
    char first = 0;
    const Reach reach = send(fd, sync, sizeof sync, MSG_NOSIGNAL) == sizeof sync
                            ? awaitAnswer(fd, first)
                            : Reach::Absent;
    close(fd);
    return reach;
}

Reach waylandReach() {
    if (environment("WAYLAND_DISPLAY").empty())
        return Reach::Absent;
    return remembered("wayland " + waylandSocket().string(), askWayland);
}

// Without a session bus, Qt's D-Bus set-up lets libdbus start one through
// the X display named in DISPLAY, and wait for it. On a Wayland window
// nothing has asked that display whether it answers, so the bus is looked
// for only where a session's bus lives, and the program does without one if
// there is none.
void keepSessionBusOffX11() {
    if (!environment("DBUS_SESSION_BUS_ADDRESS").empty())
        return;
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            ("unix:path=" + (runtime.empty() ? std::string("/nonexistent") : runtime) + "/bus")
                .c_str());
}

// The guard around the platform's start. When the display dies while Qt
// connects, Qt may read a reply that never came and fault. A fault while
// the display's socket refuses connections is that, and becomes one line and
// exit code 1; any other fault is left as it is, a core. A signal handler
// may neither allocate nor read the environment, so all it needs is made
// before.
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
    if (!environment("DISPLAY").empty() && xcb_parse_display(nullptr, &host, &number, nullptr)) {
        if (!*host || std::strcmp(host, "unix") == 0) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            watchSocket(path, true);
            watchSocket(path, false);
        }
        std::free(host);
    }
    if (!environment("WAYLAND_DISPLAY").empty())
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

std::vector<std::string>& heldMessages() {
    static std::vector<std::string> messages;
    return messages;
}

} // namespace

bool preferNativePlatforms() {
    if (!environment("QT_QPA_PLATFORM").empty())
        return false;
    if (waylandReach() == Reach::Answers) {
        keepSessionBusOffX11();
        qputenv("QT_QPA_PLATFORM", environment("DISPLAY").empty() ? "wayland" : "wayland;xcb");
        return true;
    }
    if (x11Reach() == Reach::Answers) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    return false;
}

void beginPlatformStart() {
    watchDisplays();
    guard.lineLength = static_cast<std::size_t>(std::max(
        0, std::snprintf(guard.line, sizeof guard.line,
                         "vantrel: cannot open a window: the display went away as the platform "
                         "started (\"%s\")\n",
                         environment("QT_QPA_PLATFORM").c_str())));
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
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type != QtFatalMsg) {
                heldMessages().push_back(qFormatLogMessage(type, context, message).toStdString());
                return;
            }
            std::fprintf(stderr,
                         "vantrel: cannot open a window: no platform could start (tried \"%s\")\n",
                         environment("QT_QPA_PLATFORM").c_str());
            std::_Exit(EXIT_FAILURE);
        });
}

void endPlatformStart() {
    for (std::size_t i = 0; i < std::size(guard.kSignals); ++i)
        sigaction(guard.kSignals[i], &guard.previous[i], nullptr);
    sigaction(SIGPIPE, &guard.previousPipe, nullptr);
    qInstallMessageHandler(nullptr);
    for (const std::string& message : heldMessages())
        std::fprintf(stderr, "%s\n", message.c_str());
    heldMessages().clear();
}

std::string displayProblem() {
    std::optional<Reach> x11;
    Reach wayland = Reach::Absent;
    for (const std::string& platform : platformCandidates()) {
        if (platform == "xcb") {
            if ((x11 = x11Reach()) == Reach::Answers)
                return {};
        } else if (platform.starts_with("wayland")) {
            if ((wayland = waylandReach()) == Reach::Answers) {
                keepSessionBusOffX11();
                return {};
            }
        } else {
            return {};
        }
    }
    const auto why = [](Reach reach) {
        return reach == Reach::Silent ? "\" does not answer" : "\" cannot be reached";
    };
    const std::string display = environment("DISPLAY");
    const std::string name = environment("WAYLAND_DISPLAY");
    if (!display.empty() && (x11 || name.empty()))
        return "cannot open a window: the X display \"" + display +
               why(x11.value_or(Reach::Absent));
    if (!name.empty())
        return "cannot open a window: the Wayland display \"" + name + why(wayland);
    return "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

} // namespace vantrel
