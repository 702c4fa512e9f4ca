/*
 * Adds a pilot's adders to a unit type's base values, and separately turns a unit's current angles
 * and speeds into a world velocity. Nothing is kept between calls, so a changed pilot or type
 * counts from the next call. A missing definition comes back as null or false, which callers must
 * check.
 */
#include "sim/MotionConstants.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"

MotionConstants motionConstants(const UnitDefinition &d, const PilotDefinition *pilot)
{
    // Stands in for a missing pilot, so the sums below need no branch of their own.
    static const PilotDefinition none;
    const PilotDefinition &p = pilot ? *pilot : none;
    MotionConstants k;
    k.maxSpeed = d.maxspeed + p.speedadder;
    k.maxBackSpeed = d.maxbackspeed + p.backspeedadder;
    k.maxStrafeSpeed = d.maxstrafespeed + p.strafespeedadder;
    k.maxTurnSpeed = d.maxturnspeed + p.turnspeedadder;
    k.acceleration = d.acceleration + p.accelerationadder;
    k.strafeAcceleration = d.strafeacceleration + p.strafeaccelerationadder;
    k.turnAcceleration = d.turnacceleration + p.turnaccelerationadder;
    k.liftSpeed = d.maxliftspeed + p.liftspeedadder;
    k.liftAngle = d.maxliftangle + p.liftangleadder;
    k.maxDraft = d.maxdraft + p.draftadder;
    k.draftRestorer = d.draftrestorer + p.draftrestoreradder;
    k.maxRoll = d.maxroll + p.rolladder;
    k.rollRestorer = d.rollrestorer + p.rollrestoreradder;
    k.maxTurbo = d.maxturbo + p.turboadder;
    k.strength = d.strength + p.strengthadder;
    return k;
}

const UnitDefinition *unitDefinition(const Battle &battle, const Unit &unit)
{
    return battle.definitions ? battle.definitions->unit(unit.type) : nullptr;
}

bool motionConstantsOf(const Battle &battle, const Unit &unit, MotionConstants *constants)
{
    const UnitDefinition *definition = unitDefinition(battle, unit);
    // A definition found also proves battle.definitions non-null, which the pilot look-up below
    // relies on.
    if (!definition)
        return false;
    *constants = motionConstants(*definition, battle.definitions->pilot(unit.pilot));
    return true;
}

CVec3 drivenVelocity(const Unit &u)
{
    // forwardVector and rightVector of the yaw, from one look-up of each angle's sines.
    double sinYaw, cosYaw, sinPitch, cosPitch;
    sineCosineOfDegrees(u.a, &sinYaw, &cosYaw);
    sineCosineOfDegrees(u.b, &sinPitch, &cosPitch);
    // Yaw 0 points along +y and yaw 90 along −x; at pitch 30 and yaw 0, a speed of 10 gives about
    // (0, 8.66, 5).
    const CVec3 forward(static_cast<float>(-sinYaw * cosPitch), static_cast<float>(cosYaw * cosPitch),
                        static_cast<float>(sinPitch));
    // Pitch is left out, so strafing and roll never change the height.
    const CVec3 right(static_cast<float>(cosYaw), static_cast<float>(sinYaw), 0.0f);
    CVec3 v = forward.scaled(u.speed + u.turbo);
    v.add(right.scaled(u.strafespeed + u.roll));
    return v;
}
