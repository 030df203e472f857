#pragma once

#include <QLabel>

// Static text with a frame (the banner).
class TStaticText : public QLabel {
public:
    using QLabel::QLabel;
};
