// Draws the four pictures of the window into the first folder given and the
// application icon in the icon theme's sizes into the second:
//   vantrel_draw_pictures ui/pictures desktop/icons
// The stored files must be what this program writes; a test checks that.

#include "Artwork.h"
#include "IconSizes.h"

#include <QDir>
#include <QImage>

#include <cstdio>
#include <utility>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE_FOLDER ICON_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir pictureFolder(QString::fromLocal8Bit(argv[1]));
    const QDir iconFolder(QString::fromLocal8Bit(argv[2]));
    const QImage icon = drawApplicationIcon();
    std::vector<std::pair<QString, QImage>> files = {
        {pictureFolder.filePath(QStringLiteral("circuit.png")), drawCircuitDiagram()},
        {pictureFolder.filePath(QStringLiteral("calculate.png")), drawCalculateGlyph()},
        {pictureFolder.filePath(QStringLiteral("exit.png")), drawExitGlyph()},
        {pictureFolder.filePath(QStringLiteral("icon.png")), icon},
    };
    for (const int size : kThemeIconSizes)
        files.emplace_back(iconFolder.filePath(QStringLiteral("%1x%1.png").arg(size)),
                           scaleApplicationIcon(icon, size));
    for (const auto& [path, image] : files)
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    return 0;
}
