/*
 * Reads and sets control colours through the palette roles each control uses, and picks text
 * colours by contrast.
 */
#include "ui/widgets/ControlColor.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance of an sRGB colour.
double luminance(const QColor& color) {
    // Undoes the sRGB curve, as luminance is a weighted sum of linear light.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

} // namespace

void setControlColor(QWidget* control, const QColor& color) {
    // Changes a copy and sets it back, so the control's other colours are kept.
    QPalette palette = control->palette();
    palette.setColor(control->backgroundRole(), color);
    control->setPalette(palette);
}

QColor controlColor(const QWidget* control) {
    return control->palette().color(control->backgroundRole());
}

void setControlColors(QWidget* control, const QColor& color, const QColor& textColor) {
    QPalette palette = control->palette();
    palette.setColor(control->backgroundRole(), color);
    palette.setColor(control->foregroundRole(), textColor);
    control->setPalette(palette);
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    // The lighter colour goes on top, so argument order does not matter. Black and white give 1.05
    // / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& background, const QColor& preferred) {
    if (contrastRatio(background, preferred) >= 4.5)
        return preferred;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // White on the grey 119, 119, 119 reaches about 4.48 and is refused; black reaches about 4.69
    // and is returned.
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}
