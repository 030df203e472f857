#include "ui/MessageBoxes.h"

#include "ui/Hook.h"
#include "ui/WaylandDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vantrel {
namespace {

Hook<QMessageBox::StandardButton(const MessageBoxRequest&)>& presenter() {
    static Hook<QMessageBox::StandardButton(const MessageBoxRequest&)> hook(execMessageBox);
    return hook;
}

// The grapheme boundary nearest `position` in `text` at or before it (at or
// after it with `forward`), found in a small window so that a huge text costs
// nothing.
qsizetype graphemeBoundary(const QString& text, qsizetype position, bool forward) {
    constexpr qsizetype kWindow = 32;
    const qsizetype from = std::max<qsizetype>(0, position - kWindow);
    const qsizetype to = std::min(text.size(), position + kWindow);
    const QString piece = text.mid(from, to - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, piece);
    finder.setPosition(position - from);
    if (finder.isAtBoundary())
        return position;
    const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    // A cluster longer than the window: cut at the window's edge.
    return found < 0 ? (forward ? to : from) : from + found;
}

// What a screen reader calls the box's icon: the kind of message it marks.
QString iconName(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::NoIcon:
        break;
    case QMessageBox::Information:
        return QStringLiteral("Information");
    case QMessageBox::Warning:
        return QStringLiteral("Warning");
    case QMessageBox::Critical:
        return QStringLiteral("Error");
    case QMessageBox::Question:
        return QStringLiteral("Question");
    }
    return {};
}

// `text` laid out left to right, the way the boxes' own sentences read,
// whatever direction a quoted entry takes: a plain-text label takes its
// direction from its first strong character, and a quoted right-to-left
// entry would otherwise turn the whole sentence round. An embedding,
// override or isolate that the text opens is closed where it opens, so that
// none reaches past the quote into the rest of the sentence.
QString leftToRightLayout(const QString& text) {
    QString laidOut;
    for (const QChar c : text) {
        laidOut += c;
        switch (c.direction()) {
        case QChar::DirLRE:
        case QChar::DirRLE:
        case QChar::DirLRO:
        case QChar::DirRLO:
            laidOut += QChar(0x202C); // pop directional formatting
            break;
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            laidOut += QChar(0x2069); // pop directional isolate
            break;
        default:
            break;
        }
    }
    if (laidOut.isRightToLeft())
        laidOut.prepend(QChar(0x200E)); // left-to-right mark
    return laidOut;
}

} // namespace

QString boxDisplayText(const QString& text) {
    if (text.size() <= kBoxTextLimit)
        return text;
    const qsizetype headEnd = graphemeBoundary(text, kBoxTextKept, false);
    const qsizetype tailStart = graphemeBoundary(text, text.size() - kBoxTextKept, true);
    return text.first(headEnd) + QStringLiteral(" \u2026 ") + text.sliced(tailStart);
}

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter replacement) {
    return presenter().install(std::move(replacement));
}

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request) {
    return presenter()(request);
}

QMessageBox::StandardButton execMessageBox(const MessageBoxRequest& request) {
    const QPointer<QWidget> activeWindow = QApplication::activeWindow();
    const QPointer<QWidget> focusWidget = QApplication::focusWidget();

    QMessageBox box(request.icon, request.caption, leftToRightLayout(boxDisplayText(request.text)),
                    request.buttons, request.owner);
    // Messages quote what the user typed: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon->setAccessibleName(iconName(request.icon));
    box.setWindowModality(request.modality);
    // Shown before it runs: the compositor must know the box for a dialog
    // before its first frame, when it places it.
    box.show();
    const WaylandModalDialog dialog(box);
    if (request.bringToFront) {
        box.raise();
        box.activateWindow();
    }
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    box.hide();

    if (activeWindow)
        activeWindow->activateWindow();
    if (focusWidget)
        focusWidget->setFocus(Qt::ActiveWindowFocusReason);
    return answer;
}

} // namespace vantrel
