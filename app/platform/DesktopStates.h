#pragma once

// A window of fixed size on desktops that size it anyway. Qt's own title bar
// under Wayland (its decoration when the compositor draws none) offers
// Maximize whatever the window's size hints say, and a Wayland compositor
// that configures the window maximised or full screen requires its geometry
// to be exactly the one configured: a window that stays at its fixed size
// is a protocol error, and the compositor ends the connection.

class QWidget;

namespace vantrel {

// While `window` is maximised or full screen it takes whatever size the
// desktop gives it, no smaller than its fixed size, its controls where they
// were and the rest in its background; back in its normal state it has its
// fixed size again. Call once `window` has a native window (after show()).
void followDesktopStates(QWidget& window);

} // namespace vantrel
