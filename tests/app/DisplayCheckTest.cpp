// The display check before Qt starts: refuse only when the X11 or Wayland
// platform would have nothing to connect to.

#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

} // namespace
