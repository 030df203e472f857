#pragma once

#include <QLabel>

// Text label: one line, opaque strip of its colour.
class TLabel : public QLabel {
public:
    using QLabel::QLabel;
};
