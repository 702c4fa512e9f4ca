#pragma once

#include "math/CVec3.h"

// Camera matrices as OpenGL keeps them (column-major) and the viewport.
struct CameraMatrices {
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 1, 1};
};

// The window point (x, y, depth) back in world space; false when the matrices are singular.
bool unprojectPoint(const CameraMatrices &m, double x, double y, double depth, CVec3 *out);
// World point to window coordinates (x, y, depth).
bool projectPoint(const CameraMatrices &m, const CVec3 &p, double *wx, double *wy, double *wz);
// The pick ray through a window point: its ends at depth 0 and depth 1.
bool screenPointToRay(const CameraMatrices &m, double x, double y, CVec3 *nearEnd, CVec3 *farEnd);
