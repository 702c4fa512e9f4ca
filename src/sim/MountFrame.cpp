#include "sim/MountFrame.h"

#include "data/UnitDefinition.h"
#include "math/Angles.h"
#include "sim/Unit.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The frame's axes after a turn about its own y axis (the renderer's bank).
MountFrame banked(const MountFrame &f, float degrees)
{
    double s, c;
    sineCosineOfDegrees(degrees, &s, &c);
    const float cs = float(c), sn = float(s);
    MountFrame r = f;
    r.axisX = f.axisX.scaled(cs).minus(f.axisZ.scaled(sn));
    r.axisZ = f.axisX.scaled(sn).plus(f.axisZ.scaled(cs));
    return r;
}

} // namespace

MountFrame MountFrame::ofUnit(const Unit &u)
{
    // Aiming asks for the same unit's frame for each of its plugs, twice: the last frame is
    // kept by the bits of what it is made of.
    struct Kept {
        std::array<std::uint32_t, 6> key{};
        bool kept = false;
        MountFrame frame;
    };
    thread_local Kept last;
    const float pitch = u.b + u.lean;
    std::array<std::uint32_t, 6> key;
    const float parts[6] = {u.x, u.y, u.z, u.a, pitch, u.c};
    std::memcpy(key.data(), parts, sizeof parts);
    if (last.kept && last.key == key)
        return last.frame;
    MountFrame f;
    f.origin = CVec3(u.x, u.y, u.z);
    last.frame = banked(f.turned(u.a, pitch), u.c);
    last.key = key;
    last.kept = true;
    return last.frame;
}

MountFrame MountFrame::ofSlot(const Unit &u, const SlotDefinition &slot)
{
    return ofUnit(u).moved(CVec3(slot.x, slot.y, slot.z));
}

CVec3 MountFrame::local(const CVec3 &world) const
{
    const CVec3 d = world.minus(origin);
    // Dot products undo the rotation only while the axes stay perpendicular and of unit length.
    return {axisX.dot(d), axisY.dot(d), axisZ.dot(d)};
}

MountFrame MountFrame::moved(const CVec3 &offset) const
{
    MountFrame r = *this;
    r.origin = point(offset);
    return r;
}

MountFrame MountFrame::turned(float heading, float elevation) const
{
    double sinA, cosA, sinB, cosB;
    sineCosineOfDegrees(heading, &sinA, &cosA);
    sineCosineOfDegrees(elevation, &sinB, &cosB);
    const float ca = float(cosA), sa = float(sinA);
    const float cb = float(cosB), sb = float(sinB);
    MountFrame r = *this;
    // About z: x towards y.
    const CVec3 x1 = axisX.scaled(ca).plus(axisY.scaled(sa));
    const CVec3 y1 = axisY.scaled(ca).minus(axisX.scaled(sa));
    // About the new x: y towards z.
    r.axisX = x1;
    r.axisY = y1.scaled(cb).plus(axisZ.scaled(sb));
    r.axisZ = axisZ.scaled(cb).minus(y1.scaled(sb));
    return r;
}
