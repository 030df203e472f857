/*
 * Builds the window's fonts from one family at different pixel heights, and swaps the
 * application's default font for as long as a guard object lives.
 */
#include "ui/WindowFonts.h"

#include <QApplication>

namespace {

QFont face(int pixelHeight) {
    QFont font(windowFaceFamily());
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace

QString windowFaceFamily() {
    return QStringLiteral("FreeSans");
}

QFont windowFont() {
    return face(11);
}

QFont resultFont() {
    return face(13);
}

QFont bannerFont() {
    QFont font = face(19);
    font.setUnderline(true);
    return font;
}

// The old default is saved before the body replaces it.
WindowFontAsDefault::WindowFontAsDefault() : platformFont_(QApplication::font()) {
    QApplication::setFont(windowFont());
}

WindowFontAsDefault::~WindowFontAsDefault() {
    QApplication::setFont(platformFont_);
}
