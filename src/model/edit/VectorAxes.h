#pragma once

#include "math/CVec3.h"

// A vector's coordinate by axis number: 0 x, 1 y, 2 z, as the views number their axes.
inline float axisOf(const CVec3 &v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

inline void setAxis(CVec3 &v, int axis, float value)
{
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}
