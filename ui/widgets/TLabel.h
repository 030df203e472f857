#pragma once

#include "ui/widgets/TextLine.h"

#include <QLabel>

// One-line text label: an opaque strip of its colour behind the text. With
// auto-size on it is exactly as wide as its text and one text line high; an
// empty label measures as one blank.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText so that the label re-fits at once, not on the
    // next layout pass (the window has no layout).
    void setText(const QString& text);

    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }

    // What a screen reader hears while the label is empty; when unset, what
    // Qt's own interface says.
    void setEmptyName(const QString& name) { emptyName_ = name; }
    const QString& emptyName() const { return emptyName_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToText();

    bool autoSize_ = true;
    QString emptyName_;
    // The caption as measured, drawn from the same shaping.
    ShapedLine shaped_;
};
