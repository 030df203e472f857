#include "app/platform/PlatformChoice.h"

#include "app/platform/DisplayAddress.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace vantrel {
namespace {

// The platforms Qt will try, in its order.
std::vector<std::string> platformCandidates() {
    std::string named = environmentVariable("QT_QPA_PLATFORM");
    if (named.empty())
        named = kPreferredPlatforms;
    std::vector<std::string> candidates;
    std::string_view rest = named;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        if (end != 0)
            candidates.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return candidates;
}

bool isWayland(std::string_view platform) {
    return platform.starts_with("wayland");
}

// Without a session bus, Qt's D-Bus set-up lets libdbus start one through
// the X display named in DISPLAY, and wait for it. On a Wayland window
// nothing has asked that display whether it answers, so the bus is looked
// for only where a session's bus lives, and the program does without one if
// there is none.
void keepSessionBusOffX11() {
    if (!environmentVariable("DBUS_SESSION_BUS_ADDRESS").empty())
        return;
    const std::string runtime = environmentVariable("XDG_RUNTIME_DIR");
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            ("unix:path=" + (runtime.empty() ? std::string("/nonexistent") : runtime) + "/bus")
                .c_str());
}

} // namespace

std::string_view platformName(std::string_view entry) {
    return entry.substr(0, entry.find(':'));
}

DisplayAnswer askDisplayOf(std::string_view platform) {
    if (platform == "xcb")
        return askX11Display();
    if (isWayland(platform))
        return askWaylandDisplay();
    return DisplayAnswer::Answers;
}

std::string displayProblem(std::string_view platform, DisplayAnswer answer) {
    const char* why =
        answer == DisplayAnswer::Silent ? "\" does not answer" : "\" cannot be reached";
    if (platform == "xcb")
        return "cannot open a window: the X display \"" + environmentVariable("DISPLAY") + why;
    if (isWayland(platform))
        return "cannot open a window: the Wayland display \"" +
               environmentVariable("WAYLAND_DISPLAY") + why;
    return "cannot open a window: the platform \"" + std::string(platform) + "\" did not start";
}

std::string choosePlatform() {
    const std::vector<std::string> candidates = platformCandidates();
    std::optional<DisplayAnswer> x11, wayland;
    for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
        const std::string_view name = platformName(*candidate);
        DisplayAnswer answer = DisplayAnswer::Answers;
        if (name == "xcb" || isWayland(name)) {
            std::optional<DisplayAnswer>& asked = name == "xcb" ? x11 : wayland;
            if (!asked)
                asked = askDisplayOf(name);
            answer = *asked;
        }
        if (answer != DisplayAnswer::Answers)
            continue;
        if (isWayland(name))
            keepSessionBusOffX11();
        std::string chosen = *candidate;
        for (auto behind = candidate + 1; behind != candidates.end(); ++behind) {
            // Qt falls back on these only when the plugin of the one chosen
            // is missing; X counts only where DISPLAY names one.
            const std::string_view fallback = platformName(*behind);
            if ((fallback == "xcb" && (x11 || environmentVariable("DISPLAY").empty())) ||
                (isWayland(fallback) && wayland))
                continue;
            chosen += ';' + *behind;
        }
        qputenv("QT_QPA_PLATFORM", chosen.c_str());
        return {};
    }
    const std::string display = environmentVariable("DISPLAY");
    const std::string name = environmentVariable("WAYLAND_DISPLAY");
    if (!display.empty() && (x11 || name.empty()))
        return displayProblem("xcb", x11.value_or(DisplayAnswer::Absent));
    if (!name.empty())
        return displayProblem("wayland", wayland.value_or(DisplayAnswer::Absent));
    return "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

} // namespace vantrel
