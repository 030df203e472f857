#pragma once

#include <QPushButton>

// Push button that shows a glyph centred on its face instead of a caption.
// While focused, Space and Enter press it; it is never a default button.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    void setGlyph(const QPixmap& glyph);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
