/*
 * Turns mouse positions over the texture mapper's flat frame into moves, turns and scales of its
 * selection. Each window point becomes a ray through the camera, the ray is met with a plane, and
 * the hits are compared relative to the frame's coordinate point c. The grab offset comes in with
 * each step and stays the same through a drag, while c is read afresh from the frame because a
 * move shifts it. A step whose ray finds no usable point returns false before anything in the
 * frame changes.
 */
#include "model/edit/MapperDrag.h"

#include "model/edit/EditHandles.h"
#include "model/edit/ViewCamera.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// Solves normal . (origin + t * direction - point) = 0 for t. The negated comparison also refuses
// a NaN denominator. t has no bounds, so a plane outside the near to far stretch still counts, and
// out is written only on success.
bool rayPlane(const PickRay &ray, const CVec3 &point, const CVec3 &normal, CVec3 *out)
{
    const float denom = normal.dot(ray.direction);
    if (!ray.valid || !(std::fabs(denom) >= 1e-9f))
        return false;
    const float t = normal.dot(point.minus(ray.origin)) / denom;
    const CVec3 hit = ray.origin.plus(ray.direction.scaled(t));
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y) || !std::isfinite(hit.z))
        return false;
    *out = hit;
    return true;
}

bool isMapperHandle(GLEditAxis handle)
{
    return handle == AxisX || handle == AxisY || handle == AxisXY;
}

} // namespace

bool mapperMovePoint(const CameraMatrices &m, const CVec3 &look, GLEditAxis handle, const CVec3 &c, double x, double y,
                     CVec3 *out)
{
    const PickRay ray = rayThrough(m, x, y);
    // c plays no part for this handle; the grab offset, taken against the same plane, makes up the
    // difference.
    if (handle == AxisXY)
        return rayPlane(ray, CVec3(), CVec3(0.0f, 0.0f, 1.0f), out);
    if (handle != AxisX && handle != AxisY)
        return false;
    // The plane that holds the axis and faces the camera; a camera looking along the axis
    // has none.
    const CVec3 axis = axisVector(int(handle) - 1);
    // With look (0, 0, -1) and the x axis, across is (0, 1, 0) and the plane's normal (0, 0, 1),
    // so the mouse is followed in the plane z = c.z.
    const CVec3 across = axis.cross(look);
    if (!(across.length() > 1e-6f))
        return false;
    return rayPlane(ray, c, axis.cross(across.normalized()), out);
}

CVec3 mapperGrabOffset(const CameraMatrices &m, const CVec3 &look, GLEditAxis handle, const CVec3 &c, double x,
                       double y)
{
    CVec3 point;
    if (!mapperMovePoint(m, look, handle, c, x, y, &point))
        return CVec3();
    return c.minus(point);
}

bool mapperPlanePoint(const CameraMatrices &m, const CVec3 &c, double x, double y, CVec3 *out)
{
    return rayPlane(rayThrough(m, x, y), c, CVec3(0.0f, 0.0f, 1.0f), out);
}

float mapperTurnAngle(const CVec3 &c, const CVec3 &from, const CVec3 &to)
{
    const CVec3 p = from.minus(c), q = to.minus(c);
    // From 170 to -170 degrees the difference is -340, which the correction turns into +20.
    float angle = std::atan2(q.y, q.x) - std::atan2(p.y, p.x);
    // Crossing the negative x axis would otherwise read as nearly a whole turn the other way.
    if (angle > kPi)
        angle -= 2.0f * kPi;
    else if (angle <= -kPi)
        angle += 2.0f * kPi;
    return angle;
}

bool mapperLeftDrag(CMyModel &frame, const MapperDragStep &step)
{
    if (!isMapperHandle(step.handle))
        return false;
    const CVec3 c = frame.coordinate.position();
    const CameraMatrices &m = step.matrices;
    CVec3 previous, current;
    switch (step.editMode) {
    case 0: { // move: c follows the mouse along its constraint and the selection with it
        if (!mapperMovePoint(m, step.look, step.handle, c, step.x, step.y, &current))
            return false;
        // Adding the offset keeps c as far from the pointer as it was at the press, so it does not
        // jump there. z is never taken over.
        const CVec3 target = current.plus(step.grabOffset);
        CVec3 next = c;
        if (step.handle != AxisY)
            next.x = target.x;
        if (step.handle != AxisX)
            next.y = target.y;
        // The selection gets only the step from the old c to the new one, so successive steps add
        // up to the whole drag.
        const CVec3 change = next.minus(c);
        frame.coordinate.setPosition(next);
        frame.moveAllSelection(CMyVector(change.x, change.y, change.z), step.selection);
        return true;
    }
    case 1: { // rotate: the angle is read in the x-y plane whichever handle was taken
        if (!mapperPlanePoint(m, c, step.previousX, step.previousY, &previous)
            || !mapperPlanePoint(m, c, step.x, step.y, &current))
            return false;
        const float angle = mapperTurnAngle(c, previous, current);
        if (angle == 0.0f || !std::isfinite(angle))
            return false;
        frame.rotateAllSelection(step.handle, angle, step.selection);
        return true;
    }
    case 2: { // scale along the handle's axes by the ratio of the offsets from c
        // The xy handle is measured in the plane through c, not at z = 0 as for a move, since the
        // factors are ratios of offsets from c.
        const bool found =
            step.handle == AxisXY
                ? mapperPlanePoint(m, c, step.previousX, step.previousY, &previous)
                      && mapperPlanePoint(m, c, step.x, step.y, &current)
                : mapperMovePoint(m, step.look, step.handle, c, step.previousX, step.previousY, &previous)
                      && mapperMovePoint(m, step.look, step.handle, c, step.x, step.y, &current);
        if (!found)
            return false;
        const CVec3 f = dragScaleFactors(step.handle, c, previous, current);
        frame.zoomAllSelection(CMyVector(f.x, f.y, f.z), step.selection);
        return true;
    }
    default: return false;
    }
}

bool mapperRightDragScales(int editMode, GLEditAxis handle)
{
    return editMode == 2 && isMapperHandle(handle);
}

bool mapperRightDrag(CMyModel &frame, const MapperDragStep &step)
{
    if (!mapperRightDragScales(step.editMode, step.handle))
        return false;
    const CVec3 c = frame.coordinate.position();
    CVec3 f(1.0f, 1.0f, 1.0f);
    if (step.handle == AxisXY) {
        CVec3 previous, current;
        if (!mapperPlanePoint(step.matrices, c, step.previousX, step.previousY, &previous)
            || !mapperPlanePoint(step.matrices, c, step.x, step.y, &current))
            return false;
        f = planeScaleFactors(AxisXY, c, previous, current);
    } else {
        double cx = 0.0, cy = 0.0;
        if (!projectToWidget(step.matrices, c, &cx, &cy))
            return false;
        // With c projected to (100, 100), a mouse going from (110, 100) to (120, 100) gives 20 /
        // 10 = 2 for x, y and z alike.
        const float r =
            safeRatio(std::hypot(step.x - cx, step.y - cy), std::hypot(step.previousX - cx, step.previousY - cy));
        f = CVec3(r, r, r);
    }
    frame.zoomAllSelection(CMyVector(f.x, f.y, f.z), step.selection);
    return true;
}
