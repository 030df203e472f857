/*
 * Chooses a window platform by asking the displays first, words the failure when none answers, and
 * brackets Qt's start. The steps pass their results through the environment:
 * preferNativePlatforms() writes QT_QPA_PLATFORM, which platformCandidates() and the fatal-message
 * line read back. It therefore has to run before beginPlatformStart(), whose guard copies that
 * variable into its own line. The begin and end calls share heldMessages() and belong together,
 * since the second undoes the handlers the first installs.
 */
#include "app/DisplayCheck.h"

#include "app/DisplayAnswer.h"
#include "app/PlatformStartGuard.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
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
    // "wayland;xcb" splits at 7 into "wayland" and the rest "xcb", which has no separator and
    // empties the view. A doubled ';' yields an empty name, a trailing one yields nothing.
    while (!rest.empty()) {
        const auto end = rest.find(';');
        candidates.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return candidates;
}

// Without a session bus, Qt's D-Bus set-up lets libdbus start one through
// the X display named in DISPLAY, and wait for it. On a Wayland window
// nothing has asked that display whether it answers, so the bus is looked
// for only where a session's bus lives, and the program does without one if
// there is none.
void keepSessionBusOffX11() {
    // An address already set is kept, which also makes a second call harmless.
    if (!environment("DBUS_SESSION_BUS_ADDRESS").empty())
        return;
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            ("unix:path=" + (runtime.empty() ? std::string("/nonexistent") : runtime) + "/bus")
                .c_str());
}

// Static storage, because Qt's message handler is a plain function pointer and its lambda can
// capture nothing.
std::vector<std::string>& heldMessages() {
    static std::vector<std::string> messages;
    return messages;
}

} // namespace

bool preferNativePlatforms() {
    if (!environment("QT_QPA_PLATFORM").empty())
        return false;
    if (askWaylandDisplay() == DisplayAnswer::Answers) {
        keepSessionBusOffX11();
        // X is named here without being asked, merely because DISPLAY is set.
        qputenv("QT_QPA_PLATFORM", environment("DISPLAY").empty() ? "wayland" : "wayland;xcb");
        return true;
    }
    if (askX11Display() == DisplayAnswer::Answers) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    // QT_QPA_PLATFORM stays unset, so displayProblem() goes through kPreferredPlatforms.
    return false;
}

void beginPlatformStart() {
    guardPlatformStart();
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type != QtFatalMsg) {
                heldMessages().push_back(qFormatLogMessage(type, context, message).toStdString());
                return;
            }
            std::fprintf(stderr,
                         "vantrel: cannot open a window: no platform could start (tried \"%s\")\n",
                         environment("QT_QPA_PLATFORM").c_str());
            // Returning from a fatal message would let Qt abort; _Exit ends the process first,
            // running no destructors or exit handlers.
            std::_Exit(EXIT_FAILURE);
        });
}

void endPlatformStart() {
    unguardPlatformStart();
    // Qt's default handler comes back, not one installed earlier.
    qInstallMessageHandler(nullptr);
    for (const std::string& message : heldMessages())
        std::fprintf(stderr, "%s\n", message.c_str());
    heldMessages().clear();
}

std::string displayProblem() {
    // Stays empty unless xcb is reached among the candidates, which later decides which display is
    // blamed.
    std::optional<DisplayAnswer> x11;
    DisplayAnswer wayland = DisplayAnswer::Absent;
    for (const std::string& platform : platformCandidates()) {
        if (platform == "xcb") {
            if ((x11 = askX11Display()) == DisplayAnswer::Answers)
                return {};
        } else if (platform.starts_with("wayland")) {
            if ((wayland = askWaylandDisplay()) == DisplayAnswer::Answers) {
                keepSessionBusOffX11();
                return {};
            }
        } else {
            // One platform that is neither X11 nor Wayland is enough to report no problem, even
            // after others failed.
            return {};
        }
    }
    const auto why = [](DisplayAnswer reach) {
        return reach == DisplayAnswer::Silent ? "\" does not answer" : "\" cannot be reached";
    };
    const std::string display = environment("DISPLAY");
    const std::string name = environment("WAYLAND_DISPLAY");
    // With both displays tried and failing, X is blamed; with only "wayland" tried and both
    // variables set, x11 is empty and the Wayland display is blamed.
    if (!display.empty() && (x11 || name.empty()))
        return "cannot open a window: the X display \"" + display +
               why(x11.value_or(DisplayAnswer::Absent));
    if (!name.empty())
        return "cannot open a window: the Wayland display \"" + name + why(wayland);
    return "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

} // namespace vantrel
