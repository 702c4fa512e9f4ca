#pragma once

#include "math/CVec3.h"
#include "math/ScreenRay.h"

// World points to widget pixels (y down) with the camera's matrices multiplied once, for
// passes over every vertex of a model.
class Projector {
public:
    explicit Projector(const CameraMatrices &m);
    // False for a point behind the eye (perspective) or outside the depth range.
    bool toWidget(float px, float py, float pz, double *x, double *y) const
    {
        const double cx = a[0] * px + a[4] * py + a[8] * pz + a[12];
        const double cy = a[1] * px + a[5] * py + a[9] * pz + a[13];
        const double cz = a[2] * px + a[6] * py + a[10] * pz + a[14];
        const double cw = a[3] * px + a[7] * py + a[11] * pz + a[15];
        if (!(cw > 0.0) || cz < -cw || cz > cw)
            return false;
        *x = vx + (1.0 + cx / cw) * vw * 0.5;
        *y = vh - (vy + (1.0 + cy / cw) * vh * 0.5);
        return true;
    }
    bool toWidget(const CVec3 &p, double *x, double *y) const { return toWidget(p.x, p.y, p.z, x, y); }

private:
    double a[16];
    double vx, vy, vw, vh;
};
