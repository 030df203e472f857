#pragma once

// The platform's start when its display dies meanwhile: Qt may then read a
// reply that never came and fault, or write to the closed connection and be
// ended by SIGPIPE. Between these two calls a fault while every display's
// socket refuses connections becomes one line and exit code 1, and SIGPIPE
// is ignored; any other fault is left as it is, with its core.

namespace vantrel {

// Call with the environment as Qt will read it (QT_QPA_PLATFORM, DISPLAY,
// WAYLAND_DISPLAY): what the guard needs is made here, since a signal
// handler may neither allocate nor read the environment.
void guardPlatformStart();
void unguardPlatformStart();

} // namespace vantrel
