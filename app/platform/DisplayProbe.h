#pragma once

// Whether a display answers, asked through its own client library with a
// bound on the whole handshake: a server that has died refuses the
// connection, one that is stopped or wedged accepts it and never finishes
// answering, and Qt would then wait for it without end.

#include <chrono>

namespace vantrel {

// How long a display may take to complete its handshake before it counts
// as absent.
inline constexpr std::chrono::milliseconds kDisplayAnswerBound{2000};

enum class DisplayAnswer {
    Absent,  // nothing to connect to, or it refused the program
    Silent,  // connected, and the handshake not complete within the bound
    Answers, // a window can be opened there
};

// The X display named by DISPLAY, local or remote: xcb_connect, its set-up
// reply complete and accepted within the bound. A thread of its own keeps
// the bound: it shuts the connection down when the bound has passed.
DisplayAnswer askX11Display();

// The Wayland display named by WAYLAND_DISPLAY: connected through
// libwayland-client and a round trip (wl_display.sync) completed within
// the bound, kept as for X.
DisplayAnswer askWaylandDisplay();

} // namespace vantrel
