#pragma once

// The one way the program shows a message box. Production shows a modal
// QMessageBox; a test installs a presenter that records the request and
// answers at once, so no box ever blocks it.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace vantrel {

// What a box shows and how; a builder names only what differs from these
// defaults (one OK button, modal to the whole program, no owner).
struct MessageBoxRequest {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    Qt::WindowModality modality = Qt::ApplicationModal;
    // Window the box stands over, or none.
    QWidget* owner = nullptr;
    // Raised and activated when shown, above whatever has the foreground.
    bool bringToFront = false;
};

// Shows the box and returns the button that closed it.
using MessageBoxPresenter = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Installs the presenter and returns the previous one. An empty presenter
// restores the real boxes.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

// Shows `request` through the installed presenter.
QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request);

// What a box shows of `text`: the text itself up to kBoxTextLimit
// characters; a longer one keeps its first and last kBoxTextKept characters
// (whole graphemes) around " … ", so that no layout of a huge text stalls the
// box and both its ends fit on the screen. Errors keep the whole text.
inline constexpr qsizetype kBoxTextLimit = 4096;
inline constexpr qsizetype kBoxTextKept = 64;
QString boxDisplayText(const QString& text);

// The real box: runs it modally, its text shown as plain text, told for a
// modal dialog where a Wayland compositor places only those over their
// owner (WaylandDialog.h), and afterwards gives the window that was active
// and the widget that had the keyboard focus their state back.
QMessageBox::StandardButton execMessageBox(const MessageBoxRequest& request);

} // namespace vantrel
