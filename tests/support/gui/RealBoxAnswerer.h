#pragma once

// Lets the program's real message boxes come up and answers each with OK
// once it is on screen, recording what it showed. The modal-dialog watchdog
// leaves these boxes alone.

#include "ui/MessageBoxes.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QLabel;

struct ShownBox {
    QString caption;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    // The label that shows the text, as laid out in the box.
    QString labelText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QSize labelSize;
    QWidget* owner = nullptr;
    QRect frame; // the box's outer rectangle on the screen
};

class RealBoxAnswerer {
public:
    RealBoxAnswerer();
    ~RealBoxAnswerer();
    RealBoxAnswerer(const RealBoxAnswerer&) = delete;
    RealBoxAnswerer& operator=(const RealBoxAnswerer&) = delete;

    const std::vector<ShownBox>& boxes() const { return boxes_; }

    // Runs while each box is shown, before it is answered.
    std::function<void(QMessageBox& box, QLabel& text)> whileShown;

    // True while a box let through by an answerer is open.
    static bool boxOpen();

private:
    void answer();

    std::vector<ShownBox> boxes_;
    vantrel::MessageBoxPresenter previous_;
};
