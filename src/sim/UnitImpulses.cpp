/*
 * Starting an impulse only sets state on the unit: draft, roll or turbo at full strength, or
 * damping off with a slide velocity. The motion step runs it down and charges the weariness, so a
 * refusal changes nothing.
 */
#include "sim/UnitImpulses.h"

#include "sim/Battle.h"
#include "sim/MotionConstants.h"

bool startImpulse(Unit &u, const MotionConstants &k, Impulse impulse)
{
    if (u.weariness > k.strength)
        return false;
    switch (impulse) {
    case Impulse::QuickTurnLeft:
    case Impulse::QuickTurnRight:
        // The negated comparison also refuses a NaN strength.
        if (u.draft != 0.0f || !(k.maxDraft > 0.0f))
            return false;
        u.draft = impulse == Impulse::QuickTurnLeft ? k.maxDraft : -k.maxDraft;
        return true;
    case Impulse::DodgeLeft:
    case Impulse::DodgeRight:
        if (u.roll != 0.0f || !(k.maxRoll > 0.0f))
            return false;
        // The sign follows strafespeed, where left is negative; draft follows turnspeed, where
        // left is positive.
        u.roll = impulse == Impulse::DodgeLeft ? -k.maxRoll : k.maxRoll;
        return true;
    case Impulse::Boost:
        if (u.turbo != 0.0f || !(k.maxTurbo > 0.0f) || u.speed < 0.0f)
            return false;
        u.turbo = k.maxTurbo;
        return true;
    case Impulse::Drift: {
        if (!u.damping)
            return false;
        // The unit keeps sliding the way it was driving while its controls turn it freely.
        const CVec3 v = drivenVelocity(u);
        u.damping = false;
        u.sx = v.x;
        u.sy = v.y;
        u.sz = v.z;
        // With damping off this spin no longer decays, though the motion step still clamps it.
        u.sa = u.draft + u.turnspeed;
        return true;
    }
    }
    return false;
}

bool startImpulse(const Battle &battle, Unit &unit, Impulse impulse)
{
    MotionConstants k;
    return motionConstantsOf(battle, unit, &k) && startImpulse(unit, k, impulse);
}
