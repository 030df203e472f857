// The display check before Qt starts: refuse only when the X11 or Wayland
// platform would have nothing to connect to.

#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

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
    const std::string problem = vantrel::displayProblem();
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

// A listening Unix socket named like a Wayland display, in a runtime folder
// of its own.
class FakeWaylandDisplay {
public:
    FakeWaylandDisplay() {
        char pattern[] = "/tmp/vantrel-display-XXXXXX";
        folder_ = mkdtemp(pattern);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder_ / "wayland-test").string();
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, 1) != 0)
            ADD_FAILURE() << "cannot make " << path;
    }
    ~FakeWaylandDisplay() {
        close(fd_);
        std::filesystem::remove_all(folder_);
    }
    FakeWaylandDisplay(const FakeWaylandDisplay&) = delete;
    FakeWaylandDisplay& operator=(const FakeWaylandDisplay&) = delete;

    std::string runtimeFolder() const { return folder_.string(); }

private:
    std::filesystem::path folder_;
    int fd_ = -1;
};

struct PlatformRow {
    const char* name;
    std::optional<std::string> named; // QT_QPA_PLATFORM before
    std::optional<std::string> display;
    bool waylandSocket;
    std::optional<std::string> chosen; // QT_QPA_PLATFORM after
    friend void PrintTo(const PlatformRow& row, std::ostream* out) { *out << row.name; }
};

class PlatformOrder : public ::testing::TestWithParam<PlatformRow> {};

TEST_P(PlatformOrder, NamesOnlyReachableDisplaysWaylandFirst) {
    const PlatformRow& row = GetParam();
    const FakeWaylandDisplay fake;
    const ScopedVariable runtime("XDG_RUNTIME_DIR", fake.runtimeFolder());
    const ScopedVariable platform("QT_QPA_PLATFORM", row.named);
    const ScopedVariable display("DISPLAY", row.display);
    const ScopedVariable wayland("WAYLAND_DISPLAY", row.waylandSocket
                                                        ? std::optional<std::string>("wayland-test")
                                                        : std::nullopt);
    vantrel::preferNativePlatforms();
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    EXPECT_EQ(chosen ? std::optional<std::string>(chosen) : std::nullopt, row.chosen);
    EXPECT_EQ(vantrel::displayProblem().empty(), row.chosen.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Environment, PlatformOrder,
    ::testing::Values(PlatformRow{"WaylandOnly", std::nullopt, std::nullopt, true, "wayland"},
                      PlatformRow{"WaylandAndUnreachableX", std::nullopt, ":4711", true, "wayland"},
                      PlatformRow{"NothingReachable", std::nullopt, ":4711", false, std::nullopt},
                      PlatformRow{"UserChoiceKept", "xcb;offscreen", std::nullopt, true,
                                  "xcb;offscreen"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
