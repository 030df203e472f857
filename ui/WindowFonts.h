#pragma once

#include <QFont>
#include <QString>

// The three fonts of the main window, sized in pixels so that they do not
// depend on the screen's dots per inch. All are of one face, which the
// program also carries built in (see ApplicationLook.h).
QString windowFaceFamily();
QFont windowFont();
QFont resultFont();
QFont bannerFont();
