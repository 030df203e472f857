// Draws the four pictures of the window into the folder given:
//   vantrel_draw_pictures ui/pictures
// The stored files must be what this program writes; a test checks that.

#include "Artwork.h"

#include <QDir>
#include <QImage>

#include <cstdio>
#include <utility>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char*, QImage> pictures[] = {
        {"circuit.png", drawCircuitDiagram()},
        {"calculate.png", drawCalculateGlyph()},
        {"exit.png", drawExitGlyph()},
        {"icon.png", drawApplicationIcon()},
    };
    for (const auto& [name, image] : pictures)
        if (!image.save(folder.filePath(QLatin1String(name)), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(name)));
            return 1;
        }
    return 0;
}
