#pragma once

#include <QFont>

// The three fonts of the main window, sized in pixels so that they do not
// depend on the screen's dots per inch; the face is built into the program
// (see ApplicationLook.h).
QFont windowFont();
QFont resultFont();
QFont bannerFont();
