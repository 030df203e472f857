#pragma once

// Whether the program can open a window at all, asked before Qt is started:
// Qt aborts the process when its platform cannot connect.

#include <string>

namespace vantrel {

// The platforms tried, in order, when QT_QPA_PLATFORM names none: a native
// Wayland window first, then X11.
inline constexpr char kPreferredPlatforms[] = "wayland;xcb";

// Unless the user named platforms in QT_QPA_PLATFORM, names those of
// kPreferredPlatforms whose display can be reached, in that order. True when
// it named one: a window can then be opened and displayProblem() need not
// connect to the displays again.
bool preferNativePlatforms();

// Why no window can be opened, in one line, or empty when one can. Only the
// X11 and Wayland platforms are checked; any other platform named in
// QT_QPA_PLATFORM (offscreen, for instance) is left to Qt.
std::string displayProblem();

// Brackets the building of the application object. Qt aborts, leaving a
// core, when none of the platforms can start (a Wayland display without
// Qt's Wayland plugin, or one whose compositor has died, and no X display);
// that becomes one line and exit code 1. Qt's messages in between are held
// and written, as Qt writes them, once the platform is up.
void beginPlatformStart();
void endPlatformStart();

} // namespace vantrel
