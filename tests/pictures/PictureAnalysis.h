#pragma once

// Ways of looking at a picture that the tests share.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

#include <functional>
#include <set>

// A committed picture file, read straight from the source tree.
QImage storedPicture(const QString& name);

std::set<QRgb> coloursUsed(const QImage& image);

// The smallest rectangle holding every pixel for which `wanted` holds
// (null if none), over the whole image or within a part of it.
QRect boundsOf(const QImage& image, const std::function<bool(QRgb)>& wanted);
QRect boundsOf(const QImage& image, const QRect& within, const std::function<bool(QRgb)>& wanted);

// Pixels of `colour` that a 4-connected fill through that colour, started
// from every such pixel on the border, does not reach.
int unreachableFromBorder(const QImage& image, QRgb colour);

// Whether the centre of pixel (x, y) lies strictly inside the ellipse
// inscribed in the pixel rectangle `box`.
bool insideEllipse(const QRect& box, int x, int y);

// Colour as "r,g,b" for failure messages.
QString describe(QRgb colour);
