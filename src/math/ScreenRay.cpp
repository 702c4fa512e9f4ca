/*
 * Carries points between world space and the window by the camera's matrices and viewport.
 * projectPoint multiplies by the combined matrix, divides by the fourth coordinate and stretches
 * the -1..1 cube over the viewport; unprojectPoint runs those steps backwards through the inverse
 * matrix. A pick ray is two unprojections of the same window point, at the two ends of the depth
 * range. Both point functions write their outputs only on success.
 */
#include "math/ScreenRay.h"

#include <cmath>

namespace {

// Computes r = a × b for column-major matrices, where element [i * 4 + j] is column i, row j. r
// must be a different array from a and b, since it is filled while they are still being read.
void multiply(const double a[16], const double b[16], double r[16])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + j] * b[i * 4 + k];
            r[i * 4 + j] = s;
        }
}

// Inverts by cofactors: t is filled with the transposed cofactor matrix, which divided by the
// determinant is the inverse. inv is left untouched when the matrix is singular.
bool invert(const double m[16], double inv[16])
{
    double t[16];
    t[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14]
           + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    t[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14]
           - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    t[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11]
           - m[12] * m[7] * m[9];
    t[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13]
            - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    t[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14]
           - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    t[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14]
           + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    t[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13]
           - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    t[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13]
            + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    t[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7]
           - m[13] * m[3] * m[6];
    t[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7]
           + m[12] * m[3] * m[6];
    t[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7]
            - m[12] * m[3] * m[5];
    t[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6]
            + m[12] * m[2] * m[5];
    t[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7]
           + m[9] * m[3] * m[6];
    t[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7]
           - m[8] * m[3] * m[6];
    t[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7]
            + m[8] * m[3] * m[5];
    t[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6]
            - m[8] * m[2] * m[5];
    // The cofactors already in t serve again here, expanding the determinant along m[0] to m[3].
    const double det = m[0] * t[0] + m[1] * t[4] + m[2] * t[8] + m[3] * t[12];
    // Only an exact zero counts as singular; a nearly singular matrix is still inverted, with
    // large elements.
    if (det == 0.0)
        return false;
    for (int i = 0; i < 16; ++i)
        inv[i] = t[i] / det;
    return true;
}

} // namespace

bool unprojectPoint(const CameraMatrices &m, double x, double y, double depth, CVec3 *out)
{
    double pm[16], inv[16];
    // In this order a point passes through modelView first and projection second.
    multiply(m.projection, m.modelView, pm);
    if (!invert(pm, inv))
        return false;
    if (m.viewport[2] == 0 || m.viewport[3] == 0)
        return false;
    // Window to cube: in a viewport 800 wide starting at 0, x = 400 becomes 0 and x = 800 becomes
    // 1; depth 0 becomes -1 and depth 1 stays 1.
    const double in[4] = {(x - m.viewport[0]) / m.viewport[2] * 2.0 - 1.0,
                          (y - m.viewport[1]) / m.viewport[3] * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0};
    double o[4];
    for (int j = 0; j < 4; ++j)
        o[j] = inv[0 * 4 + j] * in[0] + inv[1 * 4 + j] * in[1] + inv[2 * 4 + j] * in[2] + inv[3 * 4 + j] * in[3];
    // A fourth coordinate of zero means a point at infinity, which has no world position.
    if (o[3] == 0.0)
        return false;
    out->set(static_cast<float>(o[0] / o[3]), static_cast<float>(o[1] / o[3]), static_cast<float>(o[2] / o[3]));
    return true;
}

bool projectPoint(const CameraMatrices &m, const CVec3 &p, double *wx, double *wy, double *wz)
{
    double pm[16];
    multiply(m.projection, m.modelView, pm);
    const double in[4] = {p.x, p.y, p.z, 1.0};
    double o[4];
    for (int j = 0; j < 4; ++j)
        o[j] = pm[0 * 4 + j] * in[0] + pm[1 * 4 + j] * in[1] + pm[2 * 4 + j] * in[2] + pm[3 * 4 + j] * in[3];
    // Only zero is refused. Under a perspective projection a point behind the eye has a negative
    // divisor and still projects, so true does not mean visible.
    if (o[3] == 0.0)
        return false;
    // From here o holds cube coordinates; -1..1 maps onto the viewport's extent and onto depth
    // 0..1.
    for (int j = 0; j < 3; ++j)
        o[j] /= o[3];
    *wx = m.viewport[0] + (1.0 + o[0]) * m.viewport[2] / 2.0;
    *wy = m.viewport[1] + (1.0 + o[1]) * m.viewport[3] / 2.0;
    *wz = (1.0 + o[2]) / 2.0;
    return true;
}

bool screenPointToRay(const CameraMatrices &m, double x, double y, CVec3 *nearEnd, CVec3 *farEnd)
{
    // The far end is tried only after the near one succeeds, so nearEnd may have been written even
    // when the result is false.
    return unprojectPoint(m, x, y, 0.0, nearEnd) && unprojectPoint(m, x, y, 1.0, farEnd);
}
