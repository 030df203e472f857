#pragma once

// Whether the program can open a window at all, asked before Qt is started:
// Qt aborts the process when its platform cannot connect, and waits without
// end on a display that accepts the connection but never answers.

#include "app/DisplayAnswer.h"

#include <string>

namespace vantrel {

// The platforms tried, in order, when QT_QPA_PLATFORM names none: a native
// Wayland window first, then X11.
inline constexpr char kPreferredPlatforms[] = "wayland;xcb";

// Unless the user named platforms in QT_QPA_PLATFORM, names the first of
// kPreferredPlatforms whose display answers within kDisplayAnswerBound.
// A Wayland display that answers leaves X untouched: X11 is then named only
// behind it, for Qt to fall back on should its Wayland plugin be missing.
// True when it named one: a window can then be opened and displayProblem()
// need not ask the displays again.
bool preferNativePlatforms();

// Why no window can be opened, in one line, or empty when one can. Only the
// X11 and Wayland platforms are checked; any other platform named in
// QT_QPA_PLATFORM (offscreen, for instance) is left to Qt. Each display is
// asked once per process; a display that does not answer within
// kDisplayAnswerBound counts as absent.
std::string displayProblem();

// Brackets the building of the application object. Qt aborts, leaving a
// core, when none of the platforms can start (a Wayland display without
// Qt's Wayland plugin, or one whose compositor has died, and no X display);
// that becomes one line and exit code 1. Qt's messages in between are held
// and written, as Qt writes them, once the platform is up.
void beginPlatformStart();
void endPlatformStart();

} // namespace vantrel
