#include "ui/pictures/Pictures.h"

#include <QBitmap>
#include <QImage>
#include <QImageReader>

// The resources live in a static library; registering them by name also makes
// the linker keep them.
static void registerPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace {

QImage storedPicture(const char* name) {
    static const bool registered = (registerPictureResources(), true);
    Q_UNUSED(registered);
    // The pictures are all PNG, which Qt reads itself: guessing the format
    // would load every image-format plugin first.
    QImageReader reader(QStringLiteral(":/pictures/") + QLatin1String(name), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap glyph(const char* name) {
    const QImage image = storedPicture(name);
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    return pixmap;
}

} // namespace

QPixmap circuitDiagram() {
    return QPixmap::fromImage(storedPicture("circuit.png"));
}

QPixmap calculateGlyph() {
    return glyph("calculate.png");
}

QPixmap exitGlyph() {
    return glyph("exit.png");
}

QIcon applicationIcon() {
    return QIcon(QPixmap::fromImage(storedPicture("icon.png")));
}
