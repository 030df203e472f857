#include "ui/pictures/Pictures.h"

#include "ui/pictures/EmbeddedPictures.h"

namespace {

// The pixmap shares the array: it is already in the format a pixmap of its
// kind takes, so nothing is converted or copied.
QPixmap pixmapOf(const EmbeddedPicture& picture) {
    return QPixmap::fromImage(
        QImage(picture.pixels, picture.width, picture.height, picture.width * 4, picture.format));
}

} // namespace

QPixmap circuitDiagram() {
    return pixmapOf(circuitPicture);
}

QPixmap calculateGlyph() {
    return pixmapOf(calculatePicture);
}

QPixmap exitGlyph() {
    return pixmapOf(exitPicture);
}

QIcon applicationIcon() {
    return QIcon(pixmapOf(iconPicture));
}
