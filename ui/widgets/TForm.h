#pragma once

#include <QWidget>

// Top-level window of the program.
class TForm : public QWidget {
public:
    using QWidget::QWidget;
};
