#pragma once

// The program's start, bounded from the first look at the displays to the
// first frame, then its message loop.

namespace vantrel {

// Chooses the platform (or ends with one line and exit code 1 when no
// display answers), builds the application object under the start's
// watchdog, calls `setUp` (the look, the title, the forms) and runs the
// message loop. Returns the exit code; an error escaping `setUp` is shown
// in the error box and gives exit code 1. The program takes no
// command-line options, not even Qt's own: only argv[0] is passed on.
int startProgram(int argc, char** argv, void (*setUp)());

} // namespace vantrel
