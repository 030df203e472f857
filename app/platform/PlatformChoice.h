#pragma once

// Which of Qt's platforms the program starts, chosen before Qt is started:
// Qt aborts the process when its platform cannot connect, and waits without
// end on a display that accepts the connection but never answers.

#include "app/platform/DisplayProbe.h"

#include <string>
#include <string_view>

namespace vantrel {

// The platforms tried, in order, when QT_QPA_PLATFORM names none: a native
// Wayland window first, then X11.
inline constexpr char kPreferredPlatforms[] = "wayland;xcb";

// Goes through the platforms of QT_QPA_PLATFORM (kPreferredPlatforms when
// it names none) in Qt's order and sets QT_QPA_PLATFORM to the first whose
// display answers, followed by the ones behind it, not yet asked, for Qt to
// fall back on should that platform's plugin be missing. A display that did
// not answer is never handed to Qt, and none behind the one chosen is
// asked. Only the X11 (xcb) and Wayland platforms are asked; any other
// (offscreen, for instance) is taken as it is. Returns why no window can
// be opened, in one line, or empty when one can. Each display is asked at
// most once.
std::string choosePlatform();

// The platform's name in an entry of QT_QPA_PLATFORM ("name:options").
std::string_view platformName(std::string_view entry);

// The display that `platform` (xcb or wayland...) connects to, asked now.
// Answers for any other platform.
DisplayAnswer askDisplayOf(std::string_view platform);

// Why no window can be opened on the display of `platform` when it gave
// `answer`, in one line.
std::string displayProblem(std::string_view platform, DisplayAnswer answer);

} // namespace vantrel
