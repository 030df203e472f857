#pragma once

#include <QPoint>
#include <QWidget>

// Top-level window with a fixed-size dialog frame: title bar with the close
// button only. Being no dialog, it has no default or cancel button, so Enter
// and Esc reach nothing unless a focused control takes them.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Puts the outer top-left corner of the frame at `position` in screen
    // pixels at every density. Qt scales a window's position with the
    // screen, so on X11 the position is given to the server as it is when
    // the window is first shown; elsewhere it is the nearest scaled point.
    void setScreenPosition(QPoint position);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPoint screenPosition_;
    bool placed_ = false;
};
