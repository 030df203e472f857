#pragma once

// The four pictures of the window, drawn from scratch as palette images.

#include <QImage>

QImage drawCircuitDiagram();
QImage drawCalculateGlyph();
QImage drawExitGlyph();
QImage drawApplicationIcon();
