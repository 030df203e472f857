/*
 * Polls every 50 ms for an active modal widget, using a timer that also fires inside a dialog's
 * own event loop, and closes what it finds so that the loop returns. A separate check reports and
 * closes the windows left at the end.
 */
#include "tests/support/gui/ModalDialogWatchdog.h"

#include "tests/support/gui/RealBoxAnswerer.h"

#include <QApplication>
#include <QDialog>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

ModalDialogWatchdog::ModalDialogWatchdog() {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || RealBoxAnswerer::boxOpen())
            return;
        ADD_FAILURE() << "unexpected modal dialog \"" << modal->windowTitle().toStdString() << "\"";
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer_.start();
}

void expectNoWindowLeft() {
    QToolTip::hideText();
    // Pending events run first, so a window that one of them closes is not reported.
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip)
            continue;
        ADD_FAILURE() << "window left open: " << window->metaObject()->className() << " \""
                      << window->windowTitle().toStdString() << "\"";
        window->close();
    }
}
