#pragma once

#include <QLineEdit>

// Single-line entry field with a sunken border. Focus that arrives from the
// keyboard selects the whole text, so that typing replaces it; a mouse click
// only places the caret.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    // Where the caret is drawn, in the field's coordinates.
    QRect caretRect() const { return cursorRect(); }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool hadFocus_ = false;
};
