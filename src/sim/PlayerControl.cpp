#include "sim/PlayerControl.h"

#include "data/UnitDefinition.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "sim/UnitImpulses.h"

#include <Qt>

#include <cmath>
#include <limits>

namespace {

// How far the cursor is pulled back to the centre per step, across and up or down.
constexpr double kRecentreAcross = 0.2;
constexpr double kRecentreUpDown = 0.1;
// The camera turns by this much per step with the cursor at the window's edge.
constexpr double kEdgeTurnRate = kGamePi / 32.0;
// Off the camera's line by more than this (degrees), the unit throws in a quick turn.
constexpr float kQuickTurnAngle = 60.0f;

bool doubleTapped(const KeyboardManager &keyboard, int key)
{
    bool toggle = false;
    return keyboard.justPressed(key, &toggle) && toggle;
}

// One whole step of the recentring along one axis: the new position and the camera rate.
int pulledTowards(int position, int centre, double share)
{
    const double move = (centre - position) * share;
    // A pull of less than a pixel would never arrive.
    if (std::fabs(move) < 1.0)
        return centre;
    return int(position + move);
}

} // namespace

PlayerControlResult recentreMouse(int x, int y, int windowWidth, int windowHeight)
{
    PlayerControlResult result;
    if (windowWidth <= 0 || windowHeight <= 0)
        return result;
    const int centreX = windowWidth / 2, centreY = windowHeight / 2;
    result.cameraTurns = true;
    result.cameraYawRate = static_cast<float>((x - centreX) / (windowWidth / 2.0) * kEdgeTurnRate);
    result.cameraPitchRate = static_cast<float>(-(y - centreY) / (windowHeight / 2.0) * kEdgeTurnRate);
    result.moveCursor = true;
    result.cursorX = pulledTowards(x, centreX, kRecentreAcross);
    result.cursorY = pulledTowards(y, centreY, kRecentreUpDown);
    return result;
}

void applyMovementKeys(Battle &battle, Unit &u, const KeyboardManager &keyboard, bool simpleScheme)
{
    MotionConstants k;
    if (!motionConstantsOf(battle, u, &k))
        return;
    if (keyboard.isDown(Qt::Key_W))
        u.fd = true;
    if (doubleTapped(keyboard, Qt::Key_W))
        startImpulse(u, k, Impulse::Boost);
    if (doubleTapped(keyboard, Qt::Key_S))
        startImpulse(u, k, Impulse::Drift);
    // Holding S after its double tap keeps the drift going (damping stays off); letting go
    // ends it.
    if (keyboard.isDown(Qt::Key_S))
        u.bk = true;
    if (keyboard.justReleased(Qt::Key_S))
        u.damping = true;

    // The simple scheme turns with Q and E and dodges with A and D; the advanced one the other
    // way round.
    const int turnLeft = simpleScheme ? Qt::Key_Q : Qt::Key_A;
    const int turnRight = simpleScheme ? Qt::Key_E : Qt::Key_D;
    const int dodgeLeft = simpleScheme ? Qt::Key_A : Qt::Key_Q;
    const int dodgeRight = simpleScheme ? Qt::Key_D : Qt::Key_E;
    if (keyboard.isDown(turnLeft))
        u.lt = true;
    if (doubleTapped(keyboard, turnLeft))
        startImpulse(u, k, Impulse::QuickTurnLeft);
    if (keyboard.isDown(turnRight))
        u.rt = true;
    if (doubleTapped(keyboard, turnRight))
        startImpulse(u, k, Impulse::QuickTurnRight);
    if (keyboard.isDown(dodgeLeft))
        u.sl = true;
    if (doubleTapped(keyboard, dodgeLeft))
        startImpulse(u, k, Impulse::DodgeLeft);
    if (keyboard.isDown(dodgeRight))
        u.sr = true;
    if (doubleTapped(keyboard, dodgeRight))
        startImpulse(u, k, Impulse::DodgeRight);

    if (keyboard.isDown(Qt::Key_R))
        u.up = true;
    if (keyboard.isDown(Qt::Key_F))
        u.dn = true;
}

void steerAfterCamera(Battle &battle, Unit &u, float cameraYaw, float cameraPitch)
{
    const UnitDefinition *d = unitDefinition(battle, u);
    MotionConstants k;
    if (!d || !motionConstantsOf(battle, u, &k))
        return;
    // How far the unit must turn right to fly where the camera looks, 0 … 360.
    float off = std::fmod(u.a - 90.0f - static_cast<float>(radiansToDegrees(cameraYaw)), 360.0f);
    if (off < 0.0f)
        off += 360.0f;
    // The angle the unit turns through while its turn rate brakes to 0: start braking there so
    // as not to overshoot. A unit whose turn cannot accelerate cannot brake either.
    const float spin = (k.maxTurnSpeed + std::fabs(u.turnspeed)) / 2.0f;
    const float braking =
        d->turnacceleration > 0.0f ? spin * spin / d->turnacceleration / 2.0f : std::numeric_limits<float>::infinity();
    if (off < 180.0f) {
        if (off > braking)
            u.rt = true;
        if (off > kQuickTurnAngle)
            startImpulse(u, k, Impulse::QuickTurnRight);
    } else {
        if (off < 360.0f - braking)
            u.lt = true;
        if (off < 360.0f - kQuickTurnAngle)
            startImpulse(u, k, Impulse::QuickTurnLeft);
    }

    const float g = static_cast<float>(radiansToDegrees(cameraPitch));
    if (-g - d->maxliftspeed > u.b)
        u.up = true;
    else if (u.b > d->maxliftspeed - g)
        u.dn = true;
}

void climbTowardsTarget(const Battle &battle, Unit &u, const KeyboardManager &keyboard)
{
    if (u.speed == 0.0f || keyboard.isDown(Qt::Key_R) || keyboard.isDown(Qt::Key_F))
        return;
    const Unit *target = battle.unit(u.target);
    const UnitDefinition *d = unitDefinition(battle, u);
    if (!target || !d)
        return;
    if (u.z + d->aitophint < target->z)
        u.up = true;
    else if (target->z < u.z + d->aibottomhint)
        u.dn = true;
}

PlayerControlResult playerControlStep(Battle &battle, int index, const KeyboardManager &keyboard,
                                      const MouseManager &mouse, const PlayerView &view)
{
    PlayerControlResult result;
    Unit *u = battle.unit(index);
    if (!u)
        return result;
    if (view.simpleScheme && view.mouseSteers)
        result = recentreMouse(mouse.x, mouse.y, view.windowWidth, view.windowHeight);
    applyMovementKeys(battle, *u, keyboard, view.simpleScheme);
    if (view.simpleScheme)
        steerAfterCamera(battle, *u, view.cameraYaw, view.cameraPitch);
    else
        climbTowardsTarget(battle, *u, keyboard);
    return result;
}
