#pragma once

#include "math/CVec3.h"

#include <QImage>

// The fog colour of a point: the sky picture's pixel in the direction from the eye to the
// point (the picture wraps the sky sphere: columns by heading, rows by elevation).
struct SkyColour {
    float r = 0, g = 0, b = 0, a = 1;
};
SkyColour sampleSky(const QImage &sky, const CVec3 &eye, const CVec3 &point);
