#pragma once

class QApplication;

// Application-wide look of the program, to be applied once before the main
// window is built: registers the built-in face of the window's fonts and sets
// the tooltip timing of every control.
void applyApplicationLook(QApplication& app);
