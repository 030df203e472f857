#pragma once

#include <QWidget>

// Top-level window with a fixed-size dialog frame: title bar with the close
// button only. Being no dialog, it has no default or cancel button, so Enter
// and Esc reach nothing unless a focused control takes them.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
};
