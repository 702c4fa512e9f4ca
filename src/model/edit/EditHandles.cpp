/*
 * Picks the edit-axis handles under the mouse and turns mouse positions into moves, angles and
 * scale factors about the point c. Axis handles are picked by distance on the screen, plane
 * handles by meeting the mouse ray with their triangle. A drag takes its point from
 * constraintPoint or handlePlanePoint, and the remaining functions derive a new c, an angle or
 * factors from such points. Nothing is stored between calls, so the caller keeps the previous
 * point and the grab offset.
 */
#include "model/edit/EditHandles.h"

#include "model/edit/Projector.h"
#include "model/edit/VectorAxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kSmallestOffset = 1e-6f;

double segmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // The foot of the perpendicular is limited to the segment, and a segment of no length counts
    // as its start point. For (0, 0) to (10, 0) and the point (13, 4), t is cut from 1.3 to 1 and
    // the distance is 5.
    double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

bool rayPlane(const PickRay &ray, const CVec3 &point, const CVec3 &normal, CVec3 *out)
{
    const float denom = normal.dot(ray.direction);
    if (!ray.valid || std::fabs(denom) < 1e-9f)
        return false;
    const float t = normal.dot(point.minus(ray.origin)) / denom;
    *out = ray.origin.plus(ray.direction.scaled(t));
    // The point is written before this test, so callers must not use it when the result is false.
    return std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->z);
}

// Valid for plane handles only, since an axis handle leaves axes[1] unset. The normal's sign may
// differ between handles, but rayPlane divides it out.
CVec3 planeNormal(GLEditAxis handle)
{
    int axes[2];
    handleAxes(handle, axes);
    return axisVector(axes[0]).cross(axisVector(axes[1]));
}

} // namespace

CVec3 axisVector(int axis)
{
    return CVec3(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f);
}

bool isAxisHandle(GLEditAxis handle)
{
    return handle >= AxisX && handle <= AxisZ;
}

bool isPlaneHandle(GLEditAxis handle)
{
    return handle >= AxisXY && handle <= AxisZX;
}

// Writes only as many entries as it returns, so callers loop up to the result. The axis cases rely
// on AxisX, AxisY and AxisZ having the values 1, 2 and 3.
int handleAxes(GLEditAxis handle, int axes[2])
{
    switch (handle) {
    case AxisX:
    case AxisY:
    case AxisZ: axes[0] = int(handle) - 1; return 1;
    case AxisXY:
        axes[0] = 0;
        axes[1] = 1;
        return 2;
    case AxisYZ:
        axes[0] = 1;
        axes[1] = 2;
        return 2;
    case AxisZX:
        axes[0] = 0;
        axes[1] = 2;
        return 2;
    default: return 0;
    }
}

GLEditAxis pickHandle(const CameraMatrices &m, const CVec3 &eye, const CVec3 &c, double x, double y)
{
    const Projector projector(m);
    GLEditAxis best = AxisNone;
    float bestDistance = std::numeric_limits<float>::max();
    double cx = 0.0, cy = 0.0;
    const bool centreOnScreen = projector.toWidget(c, &cx, &cy);
    // If c cannot be projected, no axis is tried, but the plane handles below still are.
    for (int axis = 0; axis < 3 && centreOnScreen; ++axis) {
        const CVec3 tip = c.plus(axisVector(axis));
        double tx = 0.0, ty = 0.0;
        if (!projector.toWidget(tip, &tx, &ty))
            continue;
        if (segmentDistance(x, y, cx, cy, tx, ty) > kHandlePickPixels)
            continue;
        // Overlapping axes are ranked by how far their midpoints are from the eye, not by
        // closeness to the mouse.
        const float d = c.plus(axisVector(axis).scaled(0.5f)).minus(eye).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = GLEditAxis(AxisX + axis);
        }
    }
    if (best != AxisNone)
        return best;
    const PickRay ray = rayThrough(m, x, y);
    for (GLEditAxis handle : {AxisXY, AxisYZ, AxisZX}) {
        int axes[2];
        handleAxes(handle, axes);
        CVec3 hit;
        if (!rayPlane(ray, c, planeNormal(handle), &hit))
            continue;
        const float u = axisOf(hit, axes[0]) - axisOf(c, axes[0]);
        const float v = axisOf(hit, axes[1]) - axisOf(c, axes[1]);
        // Keeps hits inside the triangle with legs of 0.5: offsets 0.2 and 0.25 are in, 0.3 and
        // 0.3 are out.
        if (u < 0.0f || v < 0.0f || u + v > 0.5f)
            continue;
        const float d = hit.minus(eye).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = handle;
        }
    }
    return best;
}

bool handlePlanePoint(const CameraMatrices &m, GLEditAxis handle, const CVec3 &c, double x, double y, CVec3 *out)
{
    const PickRay ray = rayThrough(m, x, y);
    if (isPlaneHandle(handle))
        return rayPlane(ray, c, planeNormal(handle), out);
    if (!isAxisHandle(handle))
        return false;
    // The plane holding the axis that is turned most toward the viewer.
    const CVec3 axis = axisVector(int(handle) - 1);
    const CVec3 side = axis.cross(ray.direction);
    // The second cross product gives a normal at right angles to the axis that lies in the plane
    // of axis and ray. For the x axis and direction (0, 0, -1), side is (0, 1, 0) and normal is
    // (0, 0, 1). A ray along the axis gives a zero normal and fails.
    const CVec3 normal = axis.cross(side);
    return normal.length() > 0.0f && rayPlane(ray, c, normal, out);
}

bool constraintPoint(const CameraMatrices &m, GLEditAxis handle, const CVec3 &c, double x, double y, CVec3 *out)
{
    if (!isAxisHandle(handle))
        return handlePlanePoint(m, handle, c, x, y, out);
    const PickRay ray = rayThrough(m, x, y);
    if (!ray.valid)
        return false;
    // The axis line's point nearest to the mouse ray.
    const CVec3 d1 = axisVector(int(handle) - 1);
    const CVec3 d2 = ray.direction;
    const CVec3 r = c.minus(ray.origin);
    const double a = d1.dot(d1), b = d1.dot(d2), e = d2.dot(d2);
    const double dd = d1.dot(r), f = d2.dot(r);
    const double denom = a * e - b * b;
    // The denominator is a * e times the squared sine of the angle between the lines, so the limit
    // does not depend on the length of the ray direction.
    if (std::fabs(denom) < 1e-9 * a * e)
        return false;
    // With c at the origin, the x axis, and a ray from (3, 0, 5) along (0, 0, -1), dd is -3 and
    // denom is 1, so s is 3.
    const double s = (b * f - e * dd) / denom;
    *out = c.plus(d1.scaled(float(s)));
    return std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->z);
}

CVec3 followConstraint(GLEditAxis handle, const CVec3 &c, const CVec3 &point, const CVec3 &grabOffset)
{
    int axes[2];
    const int n = handleAxes(handle, axes);
    CVec3 result = c;
    const CVec3 target = point.plus(grabOffset);
    for (int i = 0; i < n; ++i)
        setAxis(result, axes[i], axisOf(target, axes[i]));
    return result;
}

// Angles run from y to z, z to x and x to y, which is the positive turn about x, y and z. The
// result jumps by a full turn at plus or minus pi, which matters when two angles are subtracted.
float planeAngle(GLEditAxis handle, const CVec3 &c, const CVec3 &p)
{
    const CVec3 d = p.minus(c);
    switch (handle) {
    case AxisX:
    case AxisYZ: return std::atan2(d.z, d.y);
    case AxisY:
    case AxisZX: return std::atan2(d.x, d.z);
    default: return std::atan2(d.y, d.x);
    }
}

CVec3 dragScaleFactors(GLEditAxis handle, const CVec3 &c, const CVec3 &previous, const CVec3 &current)
{
    CVec3 factors(1.0f, 1.0f, 1.0f);
    int axes[2];
    const int n = handleAxes(handle, axes);
    for (int i = 0; i < n; ++i) {
        const float before = axisOf(previous, axes[i]) - axisOf(c, axes[i]);
        const float after = axisOf(current, axes[i]) - axisOf(c, axes[i]);
        float f = 1.0f;
        // Going from offset 2 to 3 gives 1.5, and going from 2 to -1 gives -0.5, which mirrors as
        // well as scales.
        if (std::fabs(before) >= kSmallestOffset)
            f = after / before;
        if (!std::isfinite(f))
            f = 1.0f;
        setAxis(factors, axes[i], f);
    }
    return factors;
}

CVec3 planeScaleFactors(GLEditAxis handle, const CVec3 &c, const CVec3 &previous, const CVec3 &current)
{
    CVec3 factors(1.0f, 1.0f, 1.0f);
    int axes[2];
    if (handleAxes(handle, axes) != 2)
        return factors;
    const CVec3 p = previous.minus(c), q = current.minus(c);
    const float ratio = safeRatio(q.length(), p.length());
    for (int axis : axes) {
        // In the xy plane, going from (3, 4) to (-6, 8) gives ratio 2 and the factors -2 and 2.
        const float sign = axisOf(p, axis) * axisOf(q, axis) < 0.0f ? -1.0f : 1.0f;
        setAxis(factors, axis, ratio * sign);
    }
    return factors;
}

float safeRatio(double current, double previous)
{
    // Written as a negated comparison so that a NaN distance also gives 1.
    if (!(std::fabs(previous) >= kSmallestOffset))
        return 1.0f;
    const float r = float(current / previous);
    return std::isfinite(r) ? r : 1.0f;
}
