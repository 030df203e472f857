// Reads the first line of text in a photographed message box for the shell
// tests: prints where it lies and whether it reads left to right, or "no
// text". Usage: vantrel_read_box_text PICTURE
// Exit status: 0 when the picture was read, 2 when it could not be.

#include "BoxText.h"

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vantrel_read_box_text PICTURE\n", stderr);
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "vantrel_read_box_text: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::optional<TextLine> line = firstTextLine(picture);
    std::puts(line ? qPrintable(describe(*line)) : "no text");
    return 0;
}
