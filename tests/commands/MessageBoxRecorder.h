#pragma once

// Test stand-ins for the message boxes: a recorder that answers every box at
// once, and a watchdog that fails the test on any modal dialog that did not
// go through the recorder instead of letting it block.

#include "QtPrinting.h"
#include "ui/MessageBoxes.h"

#include <QTimer>

#include <functional>
#include <vector>

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<vantrel::MessageBoxRequest>& boxes() const { return boxes_; }

    // Runs while a box is "open", before it is answered.
    std::function<void(const vantrel::MessageBoxRequest&)> whileOpen;

private:
    std::vector<vantrel::MessageBoxRequest> boxes_;
    vantrel::MessageBoxPresenter previous_;
};

// Checks that `box` is the square root's domain-error box: its text with no
// full stop, the program's file name as caption, the error icon, one OK, no
// owner, modal to the whole program and raised to the front.
void expectDomainErrorBox(const vantrel::MessageBoxRequest& box);

class ModalDialogWatchdog {
public:
    ModalDialogWatchdog();
    ModalDialogWatchdog(const ModalDialogWatchdog&) = delete;
    ModalDialogWatchdog& operator=(const ModalDialogWatchdog&) = delete;

private:
    QTimer timer_;
};

// Fails the test for every top-level window still visible, then closes it.
void expectNoWindowLeft();
