#include "ui/ApplicationLook.h"

#include "ui/WindowFonts.h"
#include "ui/widgets/HintTiming.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProxyStyle>

namespace {

// The platform's style with the program's tooltip timing.
class HintTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
        case SH_ToolTip_WakeUpDelay:
            return hintPause;
        case SH_ToolTip_FallAsleepDelay:
            return hintHidePause;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

// The installed families as they are: hasFamily() would first run the name
// through fontconfig's substitution rules, which this check does not need.
bool systemHasWindowFace() {
    const QString family = windowFaceFamily();
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive) &&
           QFontDatabase::styles(family).contains(QStringLiteral("Bold"));
}

// Registering a face makes fontconfig scan every glyph of it: the built-in
// copy only where the system lacks the face.
void useBuiltInFaceWhereMissing() {
    if (systemHasWindowFace())
        return;
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/FreeSans.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/FreeSansBold.ttf"));
}

} // namespace

void applyApplicationLook(QApplication& app) {
    Q_INIT_RESOURCE(fonts);
    // The tooltip background, the window text and the button face stay the
    // platform palette's own: the window reads them from there.
    useBuiltInFaceWhereMissing();
    app.setStyle(new HintTimingStyle);
}
