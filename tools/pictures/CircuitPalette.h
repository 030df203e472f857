#pragma once

#include <QRgb>
#include <QVector>

// The five colours of the circuit diagram, as palette indices.
enum CircuitColour { White, Black, Red, DarkGrey, LightGrey };

inline QVector<QRgb> circuitPalette() {
    return {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(48, 48, 48),
            qRgb(160, 160, 160)};
}
