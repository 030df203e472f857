#include "ui/ApplicationLook.h"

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

} // namespace

void applyApplicationLook(QApplication& app) {
    // The tooltip background, the window text and the button face stay the
    // platform palette's own: the window reads them from there.
    Q_INIT_RESOURCE(fonts);
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/FreeSans.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/FreeSansBold.ttf"));
    app.setStyle(new HintTimingStyle);
}
