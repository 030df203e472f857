#include "app/DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace vantrel {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms Qt will try, in its order.
std::vector<std::string> platformCandidates() {
    const std::string named = environment("QT_QPA_PLATFORM");
    if (named.empty())
        return {"xcb", "wayland"};
    std::vector<std::string> candidates;
    std::string_view rest = named;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        candidates.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return candidates;
}

bool x11Reachable() {
    if (environment("DISPLAY").empty())
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

bool waylandReachable() {
    const std::filesystem::path name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    const std::filesystem::path socket =
        name.is_absolute() ? name : std::filesystem::path(environment("XDG_RUNTIME_DIR")) / name;
    std::error_code error;
    return std::filesystem::is_socket(socket, error);
}

} // namespace

std::string displayProblem() {
    for (const std::string& platform : platformCandidates()) {
        if (platform == "xcb") {
            if (x11Reachable())
                return {};
        } else if (platform.starts_with("wayland")) {
            if (waylandReachable())
                return {};
        } else {
            return {};
        }
    }
    const std::string display = environment("DISPLAY");
    if (!display.empty())
        return "cannot open a window: the X display \"" + display + "\" cannot be reached";
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (!wayland.empty())
        return "cannot open a window: the Wayland display \"" + wayland + "\" cannot be reached";
    return "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

} // namespace vantrel
