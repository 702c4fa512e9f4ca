/*
 * Rescales vectors and builds triangle normals, leaving a zero vector as zero rather than dividing
 * by its length.
 */
#include "math/CVec3.h"

#include <cmath>

void CVec3::setLength(float newLength)
{
    const float len = length();
    if (len == 0.0f)
        return;
    scale(newLength / len);
}

CVec3 CVec3::triangleNormal(const CVec3 &v0, const CVec3 &v1, const CVec3 &v2)
{
    return v1.minus(v0).cross(v2.minus(v0)).normalized();
}
