#pragma once

// Whether the program can open a window at all, asked before Qt is started:
// Qt aborts the process when its platform cannot connect.

#include <string>

namespace vantrel {

// Why no window can be opened, in one line, or empty when one can. Only the
// X11 and Wayland platforms are checked; any other platform named in
// QT_QPA_PLATFORM (offscreen, for instance) is left to Qt.
std::string displayProblem();

} // namespace vantrel
