#include "ui/widgets/Cursors.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <optional>

namespace {

QCursor drawDragCursor() {
    QPixmap shape(32, 32);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);

    const QPolygon arrow{{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
    painter.drawPolygon(arrow);
    // The page: a blank sheet with a folded corner, clear of the arrow.
    const QPolygon page{{10, 18}, {17, 18}, {20, 21}, {20, 28}, {10, 28}};
    painter.drawPolygon(page);
    painter.drawPolyline(QPolygon{{17, 18}, {17, 21}, {20, 21}});
    painter.end();
    return QCursor(shape, 0, 0);
}

} // namespace

QCursor dragCursor() {
    // Drawn once and shared by every control that shows it; released when the
    // application ends, while Qt can still free its pixmap.
    static std::optional<QCursor> drawn;
    if (!drawn) {
        drawn = drawDragCursor();
        qAddPostRoutine([] { drawn.reset(); });
    }
    return *drawn;
}
