#pragma once

#include <QPixmap>
#include <QWidget>

// Picture box: the picture at its natural pixel size from the top-left
// corner, never stretched; the rest of the box shows the window colour. On a
// scaled screen the box grows but the picture keeps its device pixels.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
