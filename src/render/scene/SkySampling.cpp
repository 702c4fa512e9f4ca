/*
 * Maps the direction from eye to point onto an equirectangular picture and returns that pixel as
 * an opaque colour, or opaque black when the picture is null.
 */
#include "render/scene/SkySampling.h"

#include <algorithm>
#include <cmath>

SkyColour sampleSky(const QImage &sky, const CVec3 &eye, const CVec3 &point)
{
    SkyColour colour;
    if (sky.isNull())
        return colour;
    const double dx = double(point.x) - eye.x, dy = double(point.y) - eye.y, dz = double(point.z) - eye.z;
    const double h = std::sqrt(dx * dx + dy * dy);
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    double yaw = h > 0.0 ? std::acos(std::clamp(dx / h, -1.0, 1.0)) : 0.0;
    // acos covers only half a turn, so points with smaller y are mirrored into the other half.
    if (eye.y > point.y)
        yaw = 6.2832 - yaw;
    // Column 0 faces +y; a point along +x gives 0 - 1.5708, wraps to 4.7124 and lands at three
    // quarters of the width.
    yaw -= 1.5708;
    if (yaw < 0.0)
        yaw += 6.2832;
    // Negated because row 0 is the top: straight up gives row 0.
    const double pitch = d > 0.0 ? -std::asin(std::clamp(dz / d, -1.0, 1.0)) : 0.0;
    // The picture's own edges bound the lookup: a direction at the very edge of the
    // constants' rounding must not read outside it.
    const int column = std::clamp(int(std::trunc(sky.width() * yaw / 3.1416 * 0.5)), 0, sky.width() - 1);
    const int row =
        std::clamp(int(std::trunc(sky.height() / 2.0 + sky.height() * pitch / 3.1416)), 0, sky.height() - 1);
    const QRgb pixel = sky.pixel(column, row);
    colour.r = qRed(pixel) / 255.0f;
    colour.g = qGreen(pixel) / 255.0f;
    colour.b = qBlue(pixel) / 255.0f;
    colour.a = 1.0f;
    return colour;
}
