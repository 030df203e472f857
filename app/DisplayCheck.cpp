#include "app/DisplayCheck.h"

#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdio>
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

std::vector<std::string>& heldMessages() {
    static std::vector<std::string> messages;
    return messages;
}

} // namespace

bool preferNativePlatforms() {
    if (!environment("QT_QPA_PLATFORM").empty())
        return false;
    // Only displays that answer, so that Qt does not warn on its way past
    // a platform with nothing to connect to.
    std::string reachable;
    for (const std::string& platform : platformCandidates()) {
        if (platform == "wayland" ? waylandReachable() : x11Reachable())
            reachable += (reachable.empty() ? "" : ";") + platform;
    }
    if (reachable.empty())
        return false;
    qputenv("QT_QPA_PLATFORM", reachable.c_str());
    return true;
}

void beginPlatformStart() {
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
    qInstallMessageHandler(nullptr);
    for (const std::string& message : heldMessages())
        std::fprintf(stderr, "%s\n", message.c_str());
    heldMessages().clear();
}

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
