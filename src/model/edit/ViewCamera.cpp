/*
 * Holds an orbiting camera, builds OpenGL matrices from it and maps between widget pixels and
 * world space. Orbiting rebuilds eye and up from the two angles, while panning and distance
 * changes move points and leave the angles alone. The matrices feed rayThrough and
 * projectToWidget, which both flip y by the viewport height, because widget rows count downwards
 * and the viewport's upwards.
 */
#include "model/edit/ViewCamera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2832f;
constexpr double kHalfFieldOfView = 0.3927; // 22.5°, half the perspective's 45°

float wrapAngle(float a)
{
    // fmod keeps the sign of its argument, so a negative remainder gets one turn added: -1.5708
    // becomes 4.7124.
    a = std::fmod(a, kTwoPi);
    if (a < 0.0f)
        a += kTwoPi;
    return a;
}

void identity(double m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// gluLookAt's matrix, column-major.
void lookAt(const CVec3 &eye, const CVec3 &centre, const CVec3 &up, double m[16])
{
    double f[3] = {double(centre.x) - eye.x, double(centre.y) - eye.y, double(centre.z) - eye.z};
    double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    // With the eye on the centre the length is 0; dividing by 1 leaves a zero vector instead of
    // NaN.
    if (fl == 0.0)
        fl = 1.0;
    for (double &c : f)
        c /= fl;
    const double u0[3] = {up.x, up.y, up.z};
    double s[3] = {f[1] * u0[2] - f[2] * u0[1], f[2] * u0[0] - f[0] * u0[2], f[0] * u0[1] - f[1] * u0[0]};
    double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (sl == 0.0)
        sl = 1.0;
    for (double &c : s)
        c /= sl;
    // The given up need not be square to the view, so it is rebuilt from the side and forward
    // axes.
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    identity(m);
    for (int i = 0; i < 3; ++i) {
        m[i * 4 + 0] = s[i];
        m[i * 4 + 1] = u[i];
        m[i * 4 + 2] = -f[i];
    }
    // Moves the eye to the origin; the third term is positive because its row already holds -f.
    m[12] = -(s[0] * eye.x + s[1] * eye.y + s[2] * eye.z);
    m[13] = -(u[0] * eye.x + u[1] * eye.y + u[2] * eye.z);
    m[14] = f[0] * eye.x + f[1] * eye.y + f[2] * eye.z;
}

} // namespace

QString viewLabel(GLView view, bool ortho)
{
    static const char *const names[] = {"User", "Front", "Side", "Top"};
    const int i = (view >= 0 && view <= 3) ? int(view) : 0;
    QString label = QString::fromLatin1(names[i]);
    if (ortho)
        label += QStringLiteral("(Ortho)");
    return label;
}

void ViewCamera::reset(GLView view)
{
    // Each case's angles must reproduce its eye through orbit's formula, or the first drag would
    // jump. Front: elevation 0 and azimuth -1.5708 give the direction (0, -1, 0), and at distance
    // 4 the eye (0, -4, 0).
    centre = CVec3();
    switch (view) {
    case ViewFront:
        eye = {0.0f, -4.0f, 0.0f};
        up = {0.0f, 0.0f, 1.0f};
        elevation = 0.0f;
        azimuth = -1.5708f;
        break;
    case ViewSide:
        eye = {4.0f, 0.0f, 0.0f};
        up = {0.0f, 0.0f, 1.0f};
        elevation = 0.0f;
        azimuth = 0.0f;
        break;
    case ViewTop:
        eye = {0.0f, 0.0f, 4.0f};
        up = {0.0f, 1.0f, 0.0f};
        elevation = 1.5708f;
        azimuth = -1.5708f;
        break;
    case ViewUser:
    default:
        eye = {2.0f, 2.0f, 2.0f};
        up = CVec3(-1.0f, -1.0f, 1.0f).normalized();
        elevation = float(std::atan(std::sqrt(2.0) * 0.5));
        azimuth = 0.7854f;
        break;
    }
}

void ViewCamera::pan(int dx, int dy)
{
    // The cross product points to the viewer's left, so a drag to the right moves the camera left
    // and the scene right. 200 pixels make one world unit at any distance.
    const CVec3 side = up.cross(centre.minus(eye)).normalized();
    const CVec3 step = side.scaled(float(dx) / 200.0f).plus(up.scaled(float(dy) / 200.0f));
    eye.add(step);
    centre.add(step);
}

void ViewCamera::orbit(int dx, int dy)
{
    azimuth = wrapAngle(azimuth - float(dx) / 200.0f);
    elevation = wrapAngle(elevation + float(dy) / 200.0f);
    // Taken from the old eye, before it is replaced below.
    const float d = distance();
    const float ce = std::cos(elevation), se = std::sin(elevation);
    const float ca = std::cos(azimuth), sa = std::sin(azimuth);
    eye = centre.plus(CVec3(ce * ca, ce * sa, se).scaled(d));
    // The derivative of the eye direction by elevation: perpendicular to the view, in the
    // vertical plane through it, and turning smoothly over the poles.
    up = CVec3(-se * ca, -se * sa, ce);
}

void ViewCamera::setDistance(float d)
{
    CVec3 back = eye.minus(centre);
    if (back.length() == 0.0f)
        back = CVec3(0.0f, 0.0f, 1.0f);
    eye = centre.plus(back.normalized().scaled(d));
}

void ViewCamera::dolly(int dy)
{
    setDistance(std::max(kNearestDistance, distance() + float(dy) / 100.0f));
}

void ViewCamera::wheel(bool away)
{
    // The steps are factors, so one each way cancels out: 4 becomes 4.4, then 4 again.
    const float d = distance();
    if (away)
        setDistance(d * 1.1f);
    else
        // Never nearer than the dolly's limit: a step toward the user must not end farther away.
        setDistance(d > kNearestDistance ? std::max(kNearestDistance, d / 1.1f) : kNearestDistance);
}

OrthoBox ViewCamera::orthoBox(int width, int height) const
{
    OrthoBox box;
    // Half the height a perspective view shows at the centre's depth, so switching projection
    // keeps the size there and the distance still zooms: at distance 4 it is about 1.66.
    const double h = std::tan(kHalfFieldOfView) * double(distance());
    const double w = h * double(width) / double(std::max(1, height));
    box.left = -w;
    box.right = w;
    box.bottom = -h;
    box.top = h;
    box.nearPlane = kNear;
    box.farPlane = kFar;
    return box;
}

CameraMatrices ViewCamera::matrices(int width, int height, bool ortho) const
{
    CameraMatrices m;
    // A collapsed widget counts as one pixel, which keeps the aspect finite and the box from being
    // empty.
    width = std::max(1, width);
    height = std::max(1, height);
    lookAt(eye, centre, up, m.modelView);
    double *p = m.projection;
    for (int i = 0; i < 16; ++i)
        p[i] = 0.0;
    if (ortho) {
        const OrthoBox b = orthoBox(width, height);
        p[0] = 2.0 / (b.right - b.left);
        p[5] = 2.0 / (b.top - b.bottom);
        p[10] = -2.0 / (b.farPlane - b.nearPlane);
        p[12] = -(b.right + b.left) / (b.right - b.left);
        p[13] = -(b.top + b.bottom) / (b.top - b.bottom);
        p[14] = -(b.farPlane + b.nearPlane) / (b.farPlane - b.nearPlane);
        // Keeps w at 1, so nothing shrinks with depth; projectToWidget recognises an orthographic
        // matrix by this element.
        p[15] = 1.0;
    } else {
        const double f = 1.0 / std::tan(kHalfFieldOfView);
        const double aspect = double(width) / double(height);
        p[0] = f / aspect;
        p[5] = f;
        p[10] = (double(kFar) + kNear) / (double(kNear) - kFar);
        // Makes clip w the depth ahead of the eye, and dividing by it gives the foreshortening.
        p[11] = -1.0;
        p[14] = 2.0 * kFar * kNear / (double(kNear) - kFar);
    }
    m.viewport[0] = 0;
    m.viewport[1] = 0;
    m.viewport[2] = width;
    m.viewport[3] = height;
    return m;
}

PickRay rayThrough(const CameraMatrices &m, double x, double y)
{
    PickRay ray;
    CVec3 nearEnd, farEnd;
    const double wy = double(m.viewport[3]) - y;
    if (!screenPointToRay(m, x, wy, &nearEnd, &farEnd))
        return ray;
    ray.origin = nearEnd;
    ray.direction = farEnd.minus(nearEnd);
    ray.valid = ray.direction.length() > 0.0f;
    return ray;
}

bool projectToWidget(const CameraMatrices &m, const CVec3 &p, double *x, double *y, double *depth)
{
    double wx = 0.0, wy = 0.0, wz = 0.0;
    if (!projectPoint(m, p, &wx, &wy, &wz))
        return false;
    // Points behind the eye project through it, mirrored: they are nowhere on screen.
    const double *mv = m.modelView;
    // Eye-space z is negative ahead of the camera. Only the perspective needs the test, since an
    // orthographic projection does not mirror.
    const double eyeZ = mv[2] * p.x + mv[6] * p.y + mv[10] * p.z + mv[14];
    const bool ortho = m.projection[15] != 0.0;
    if (!ortho && eyeZ >= 0.0)
        return false;
    *x = wx;
    *y = double(m.viewport[3]) - wy;
    if (depth)
        *depth = wz;
    return true;
}
