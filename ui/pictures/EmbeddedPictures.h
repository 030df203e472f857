#pragma once

// The stored pictures as pixel arrays, generated at build time from the PNG
// files (embed_pictures.cpp), so that nothing is decoded at start.

#include <QImage>

struct EmbeddedPicture {
    int width;
    int height;
    QImage::Format format;
    const uchar* pixels; // width * 4 bytes a line
};

// Opaque.
extern const EmbeddedPicture circuitPicture;
extern const EmbeddedPicture iconPicture;
// The bottom-left pixel's colour made transparent.
extern const EmbeddedPicture calculatePicture;
extern const EmbeddedPicture exitPicture;
