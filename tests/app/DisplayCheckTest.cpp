// The platform's choice before Qt starts: refuse only when the X11 or
// Wayland platform would have nothing to connect to, or nothing that
// completes its handshake; choose the first in Qt's order that does.

#include "app/platform/DisplayProbe.h"
#include "app/platform/PlatformChoice.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sets or clears one variable for the lifetime of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DisplayRow {
    const char* name;
    std::optional<std::string> platform;
    std::optional<std::string> display;
    std::optional<std::string> wayland;
    const char* problemMentions; // null: no problem
    friend void PrintTo(const DisplayRow& row, std::ostream* out) { *out << row.name; }
};

class DisplayCheck : public ::testing::TestWithParam<DisplayRow> {};

TEST_P(DisplayCheck, RefusesOnlyWithoutAnyReachableDisplay) {
    const ScopedVariable platform("QT_QPA_PLATFORM", GetParam().platform);
    const ScopedVariable display("DISPLAY", GetParam().display);
    const ScopedVariable wayland("WAYLAND_DISPLAY", GetParam().wayland);
    const std::string problem = vantrel::choosePlatform();
    if (!GetParam().problemMentions) {
        EXPECT_EQ(problem, "");
        return;
    }
    EXPECT_NE(problem.find(GetParam().problemMentions), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, DisplayCheck,
    ::testing::Values(DisplayRow{"NothingSet", std::nullopt, std::nullopt, std::nullopt,
                                 "no display"},
                      DisplayRow{"EmptyDisplay", std::nullopt, "", std::nullopt, "no display"},
                      DisplayRow{"UnreachableX", std::nullopt, ":4711", std::nullopt, "\":4711\""},
                      DisplayRow{"XcbOnlyUnreachable", "xcb", ":4711", std::nullopt, "\":4711\""},
                      DisplayRow{"MissingWaylandSocket", "wayland", std::nullopt,
                                 "no-such-wayland-socket", "\"no-such-wayland-socket\""},
                      DisplayRow{"Offscreen", "offscreen", std::nullopt, std::nullopt, nullptr},
                      DisplayRow{"XcbFallingBackToOffscreen", "xcb;offscreen", std::nullopt,
                                 std::nullopt, nullptr},
                      DisplayRow{"Minimal", "minimal", std::nullopt, std::nullopt, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A listening Unix socket named like a display. An answering one completes
// a client's round trip, as a compositor does; a silent one takes the
// connection and never answers, as a stopped server does; the others start
// an answer and never finish it, as a wedged or broken server does.
class FakeDisplay {
public:
    enum class Kind {
        AnsweringWayland,
        SilentWayland,
        GarbageWayland, // five bytes that are no message, then nothing
        SilentX,
        HalfSetupX, // the first part of an accepted set-up, then nothing
        SilentRemoteX
    };

    explicit FakeDisplay(Kind kind) {
        char pattern[] = "/tmp/vantrel-display-XXXXXX";
        folder_ = mkdtemp(pattern);
        fd_ =
            socket(kind == Kind::SilentRemoteX ? AF_INET : AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Display numbers that no server here uses, the first one free.
        for (int number = 4712; number < 4812 && name_.empty(); ++number) {
            if (kind == Kind::SilentRemoteX) {
                // X over TCP, asked through xcb_connect.
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                    name_ = "127.0.0.1:" + std::to_string(number);
            } else if (kind == Kind::SilentX || kind == Kind::HalfSetupX) {
                // X's abstract socket, which is tried first.
                if (bindTo("/tmp/.X11-unix/X" + std::to_string(number), true))
                    name_ = ":" + std::to_string(number);
            } else if (bindTo((folder_ / "wayland-test").string(), false)) {
                name_ = "wayland-test";
            }
        }
        if (name_.empty() || listen(fd_, 4) != 0)
            ADD_FAILURE() << "cannot make a display in " << folder_;
        if (kind == Kind::AnsweringWayland || kind == Kind::GarbageWayland ||
            kind == Kind::HalfSetupX)
            answering_ =
                std::jthread([fd = fd_, kind](std::stop_token stop) { answer(fd, kind, stop); });
    }
    ~FakeDisplay() {
        if (answering_.joinable()) {
            answering_.request_stop();
            answering_.join();
        }
        close(fd_);
        std::filesystem::remove_all(folder_);
    }
    FakeDisplay(const FakeDisplay&) = delete;
    FakeDisplay& operator=(const FakeDisplay&) = delete;

    // WAYLAND_DISPLAY or DISPLAY, and the runtime folder of a Wayland one.
    const std::string& name() const { return name_; }
    std::string runtimeFolder() const { return folder_.string(); }

    // Whether any client has connected to a silent display.
    bool touched() const {
        pollfd waiting{fd_, POLLIN, 0};
        return poll(&waiting, 1, 0) == 1;
    }

private:
    bool bindTo(const std::string& path, bool abstract) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path + (abstract ? 1 : 0), path.c_str(),
                     sizeof address.sun_path - 2);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                                   (abstract ? 1 : 0));
        return bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    }

    // What the display sends once a client has sent its first request
    // (a Wayland wl_display.sync or an X set-up request).
    static std::string reply(Kind kind, const std::uint32_t (&request)[3]) {
        if (kind == Kind::AnsweringWayland) {
            // wl_callback.done on the callback the sync made.
            const std::uint32_t done[] = {request[2], 12u << 16, 0};
            return std::string(reinterpret_cast<const char*>(done), sizeof done);
        }
        if (kind == Kind::GarbageWayland)
            return std::string("\x7f\x13\x00\x00\x05", 5);
        // Accepted, protocol 11.0, 100 units to follow; 4 of them sent.
        const std::uint16_t header[] = {11, 0, 100};
        std::string setup("\1\0", 2);
        setup.append(reinterpret_cast<const char*>(header), sizeof header);
        return setup.append(16, '\0');
    }

    // Answers each client once and keeps its connection open.
    static void answer(int fd, Kind kind, const std::stop_token& stop) {
        std::vector<int> clients;
        while (!stop.stop_requested()) {
            pollfd waiting{fd, POLLIN, 0};
            if (poll(&waiting, 1, 50) != 1)
                continue;
            const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            clients.push_back(client);
            std::uint32_t request[3] = {};
            pollfd sent{client, POLLIN, 0};
            if (poll(&sent, 1, 1000) == 1 && recv(client, request, sizeof request, 0) > 0) {
                const std::string answer = reply(kind, request);
                send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
        }
        for (const int client : clients)
            close(client);
    }

    std::filesystem::path folder_;
    std::string name_;
    int fd_ = -1;
    std::jthread answering_;
};

using Kind = FakeDisplay::Kind;

struct PlatformRow {
    const char* name;
    std::optional<std::string> named; // QT_QPA_PLATFORM before
    std::optional<Kind> wayland;
    std::optional<Kind> x11; // an X display that fails, or DISPLAY=":4711" with nothing there
    std::optional<std::string> chosen; // QT_QPA_PLATFORM after
    const char* problemMentions;       // null: no problem
    friend void PrintTo(const PlatformRow& row, std::ostream* out) { *out << row.name; }
};

class PlatformOrder : public ::testing::TestWithParam<PlatformRow> {};

TEST_P(PlatformOrder, NamesTheFirstDisplayThatAnswersWaylandFirst) {
    const PlatformRow& row = GetParam();
    std::optional<FakeDisplay> wayland, x11;
    if (row.wayland)
        wayland.emplace(*row.wayland);
    if (row.x11)
        x11.emplace(*row.x11);
    const ScopedVariable runtime("XDG_RUNTIME_DIR",
                                 wayland ? std::optional(wayland->runtimeFolder()) : std::nullopt);
    const ScopedVariable platform("QT_QPA_PLATFORM", row.named);
    const ScopedVariable display("DISPLAY", x11 ? x11->name() : ":4711");
    const ScopedVariable waylandName("WAYLAND_DISPLAY",
                                     wayland ? std::optional(wayland->name()) : std::nullopt);
    const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/test/bus");

    const auto started = std::chrono::steady_clock::now();
    const std::string problem = vantrel::choosePlatform();
    const auto waited = std::chrono::steady_clock::now() - started;

    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    EXPECT_EQ(chosen ? std::optional<std::string>(chosen) : std::nullopt, row.chosen);
    if (row.problemMentions) {
        EXPECT_NE(problem.find(row.problemMentions), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    } else {
        EXPECT_EQ(problem, "");
    }
    // Each silent display is waited for once, and no longer than the bound.
    const int silent =
        (row.wayland == Kind::SilentWayland || row.wayland == Kind::GarbageWayland) +
        (row.x11 == Kind::SilentX || row.x11 == Kind::HalfSetupX || row.x11 == Kind::SilentRemoteX);
    EXPECT_LT(waited, silent * vantrel::kDisplayAnswerBound + std::chrono::seconds(1));
    if (x11 && !row.named && row.chosen && row.chosen->starts_with("wayland")) {
        EXPECT_FALSE(x11->touched()) << "X was asked although Wayland answered";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environment, PlatformOrder,
    ::testing::Values(PlatformRow{"WaylandOnly", std::nullopt, Kind::AnsweringWayland, std::nullopt,
                                  "wayland;xcb", nullptr},
                      PlatformRow{"WaylandBesideSilentX", std::nullopt, Kind::AnsweringWayland,
                                  Kind::SilentX, "wayland;xcb", nullptr},
                      PlatformRow{"NothingReachable", std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, "\":4711\" cannot be reached"},
                      PlatformRow{"SilentXAlone", std::nullopt, std::nullopt, Kind::SilentX,
                                  std::nullopt, "does not answer"},
                      PlatformRow{"SilentWaylandAndSilentX", std::nullopt, Kind::SilentWayland,
                                  Kind::SilentX, std::nullopt, "does not answer"},
                      PlatformRow{"SilentRemoteXAlone", std::nullopt, std::nullopt,
                                  Kind::SilentRemoteX, std::nullopt, "does not answer"},
                      PlatformRow{"SilentWaylandNamedAlone", "wayland", Kind::SilentWayland,
                                  std::nullopt, "wayland",
                                  "the Wayland display \"wayland-test\" does not answer"},
                      PlatformRow{"HalfSetupXAlone", std::nullopt, std::nullopt, Kind::HalfSetupX,
                                  std::nullopt, "does not answer"},
                      PlatformRow{"GarbageWaylandNamedAlone", "wayland", Kind::GarbageWayland,
                                  std::nullopt, "wayland",
                                  "the Wayland display \"wayland-test\" does not answer"},
                      PlatformRow{"SilentXBeforeAnsweringWayland", "xcb;wayland",
                                  Kind::AnsweringWayland, Kind::SilentX, "wayland", nullptr},
                      PlatformRow{"HalfSetupXBeforeAnsweringWayland", "xcb;wayland",
                                  Kind::AnsweringWayland, Kind::HalfSetupX, "wayland", nullptr},
                      PlatformRow{"GarbageWaylandBeforeOffscreen", "wayland;offscreen",
                                  Kind::GarbageWayland, std::nullopt, "offscreen", nullptr},
                      PlatformRow{"UserChoiceKeptWithoutTheXThatFailed", "xcb;offscreen",
                                  Kind::AnsweringWayland, std::nullopt, "offscreen", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a session bus libdbus would start one through DISPLAY, which a
// Wayland window never asked: the bus is then looked for where a session
// keeps it, and only there.
TEST(SessionBus, OnWaylandLookedForOnlyInTheRuntimeFolder) {
    const FakeDisplay wayland(Kind::AnsweringWayland);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", wayland.runtimeFolder());
    const ScopedVariable platform("QT_QPA_PLATFORM", std::nullopt);
    const ScopedVariable display("DISPLAY", ":4711");
    const ScopedVariable waylandName("WAYLAND_DISPLAY", wayland.name());
    for (const std::optional<std::string>& before :
         {std::optional<std::string>(), std::optional<std::string>("unix:path=/elsewhere")}) {
        const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", before);
        ASSERT_EQ(vantrel::choosePlatform(), "");
        EXPECT_EQ(std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")),
                  before.value_or("unix:path=" + wayland.runtimeFolder() + "/bus"));
        unsetenv("QT_QPA_PLATFORM");
    }
}

} // namespace
