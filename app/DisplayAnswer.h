#pragma once

// Whether a display answers, asked with a bound: a server that has died
// refuses the connection, one that is stopped accepts it and never answers,
// and Qt would then wait for it without end.

#include <chrono>
#include <filesystem>

namespace vantrel {

// How long a display may take to answer before it counts as absent.
inline constexpr std::chrono::milliseconds kDisplayAnswerBound{2000};

enum class DisplayAnswer {
    Absent,  // nothing to connect to, or it refused the program
    Silent,  // connected, and no answer within kDisplayAnswerBound
    Answers, // a window can be opened there
};

// The X display named by DISPLAY. A local server is sent the connection
// set-up with the user's cookie, as xcb would send it; any other goes
// through xcb_connect on a thread of its own, left behind if it never
// returns. Each display is asked once per process.
DisplayAnswer askX11Display();

// The Wayland display named by WAYLAND_DISPLAY, sent a wl_display.sync.
// Each display is asked once per process.
DisplayAnswer askWaylandDisplay();

// The socket of WAYLAND_DISPLAY: the name itself when absolute, else in
// XDG_RUNTIME_DIR.
std::filesystem::path waylandSocket();

} // namespace vantrel
