#pragma once

// Keeps a GUI test from hanging on a modal dialog that did not go through
// the message-box seam, and from leaving windows behind.

#include <QTimer>

// While it lives, fails the test on every modal dialog that comes up and
// closes it.
class ModalDialogWatchdog {
public:
    ModalDialogWatchdog();
    ModalDialogWatchdog(const ModalDialogWatchdog&) = delete;
    ModalDialogWatchdog& operator=(const ModalDialogWatchdog&) = delete;

private:
    QTimer timer_;
};

// Fails the test for every top-level window still visible (a tooltip
// aside, which is hidden), then closes it.
void expectNoWindowLeft();
