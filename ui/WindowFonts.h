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

// While it lives, the application's default font is the window font. Qt's line
// edits lay out their first text in that default before they take their
// parent's font: building the window inside one spares loading the platform's
// face, which the window never shows. Tooltips and boxes keep the platform's.
class WindowFontAsDefault {
public:
    WindowFontAsDefault();
    ~WindowFontAsDefault();
    WindowFontAsDefault(const WindowFontAsDefault&) = delete;
    WindowFontAsDefault& operator=(const WindowFontAsDefault&) = delete;

private:
    QFont platformFont_;
};
