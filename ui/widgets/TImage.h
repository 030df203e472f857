#pragma once

#include <QLabel>

// Picture box.
class TImage : public QLabel {
public:
    using QLabel::QLabel;
};
