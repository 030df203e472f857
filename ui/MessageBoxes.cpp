#include "ui/MessageBoxes.h"

#include "ui/Hook.h"

#include <QApplication>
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

    QMessageBox box(request.icon, request.caption, boxDisplayText(request.text), request.buttons,
                    request.owner);
    // Messages quote what the user typed: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(request.modality);
    if (request.bringToFront) {
        box.show();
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
