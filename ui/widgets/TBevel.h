#pragma once

#include <QFrame>

// Lowered box: a one-pixel sunken outline, shadow on the top and left edges,
// highlight on the bottom and right; the inside is not painted.
class TBevel : public QFrame {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr);
};
