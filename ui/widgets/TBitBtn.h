#pragma once

#include <QPushButton>

// Push button that shows a glyph instead of a caption.
class TBitBtn : public QPushButton {
public:
    using QPushButton::QPushButton;
};
