#pragma once

// A stand-in for the message boxes that records every box and answers it at
// once, so that no box blocks a test.

#include "tests/support/gui/QtPrinting.h"
#include "ui/MessageBoxes.h"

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
// full stop, the program's file name as caption, the error icon, one OK,
// standing over the main window (if any), modal to the whole program and
// raised to the front.
void expectDomainErrorBox(const vantrel::MessageBoxRequest& box);
