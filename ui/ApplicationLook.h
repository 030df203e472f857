#pragma once

class QApplication;

// Application-wide look of the program, to be applied once before the main
// window is built: makes sure the face of the window's fonts is there, from
// the system or else from the copy built into the program, regular and bold,
// and sets the tooltip timing of every control.
void applyApplicationLook(QApplication& app);
