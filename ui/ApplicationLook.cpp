#include "ui/ApplicationLook.h"

#include "ui/WindowFonts.h"
#include "ui/widgets/HintTiming.h"
#include "ui/widgets/TextLine.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// The platform's style with the program's tooltip timing, and room for a
// whole line of text in every entry field.
class HintTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // A field clips its text to its contents. The window's fields are as
    // high as its design made them for a thin frame; a style with a wider
    // frame and margins (adwaita) leaves less than a line inside, and the
    // text loses its bottom and sits off centre. Such a field's contents
    // grow about their middle to one line, within the field.
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subElementRect(element, option, widget);
        if (element != SE_LineEditContents || !option)
            return rect;
        const int line = widget ? textLineHeight(widget->font()) : option->fontMetrics.height();
        const int missing = line - rect.height();
        if (missing <= 0)
            return rect;
        rect.adjust(0, -(missing / 2), 0, missing - missing / 2);
        const QRect& field = option->rect;
        rect.setTop(std::max(rect.top(), field.top()));
        rect.setBottom(std::min(rect.bottom(), field.bottom()));
        return rect;
    }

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
