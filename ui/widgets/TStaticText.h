#pragma once

#include <QLabel>

// Static text with a frame: a one-pixel line, then a raised two-edge bevel,
// all inside the control's rectangle; the text stands within the frame.
class TStaticText : public QLabel {
    Q_OBJECT
public:
    explicit TStaticText(QWidget* parent = nullptr);

    // The width of the line plus the bevel on each side.
    static constexpr int frameWidth = 3;

protected:
    void paintEvent(QPaintEvent* event) override;
};
