#pragma once

#include "math/CVec3.h"

struct SlotDefinition;
struct Unit;

// A place on a unit and its orientation in the world: where a plug sits, where its muzzle
// is, which way it points. Local axes follow the models: x to the right, y forwards, z up.
// Each step of the chain turns the frame like the renderer turns a mounted model (about z,
// then x), so that a shot leaves the barrel that is drawn.
struct MountFrame {
    CVec3 origin;
    CVec3 axisX{1.0f, 0.0f, 0.0f};
    CVec3 axisY{0.0f, 1.0f, 0.0f};
    CVec3 axisZ{0.0f, 0.0f, 1.0f};

    // The unit's centre, turned by its yaw, its pitch plus lean, and its bank.
    static MountFrame ofUnit(const Unit &unit);
    // The unit's frame moved to the slot's mounting point (the slot's own heading is the
    // plug's azimuth, not part of the frame).
    static MountFrame ofSlot(const Unit &unit, const SlotDefinition &slot);

    CVec3 direction(const CVec3 &local) const
    {
        return axisX.scaled(local.x).plus(axisY.scaled(local.y)).plus(axisZ.scaled(local.z));
    }
    CVec3 point(const CVec3 &local) const { return origin.plus(direction(local)); }
    // A world point in this frame's coordinates.
    CVec3 local(const CVec3 &world) const;
    CVec3 forward() const { return axisY; }

    // The frame moved by a local offset.
    MountFrame moved(const CVec3 &local) const;
    // The frame turned by a heading about its z axis, then an elevation about its new x axis
    // (degrees; a positive elevation raises its forward axis).
    MountFrame turned(float heading, float elevation) const;
};
