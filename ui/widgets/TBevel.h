#pragma once

#include <QFrame>

// Sunken outline (the separator).
class TBevel : public QFrame {
public:
    using QFrame::QFrame;
};
