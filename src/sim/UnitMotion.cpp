#include "sim/UnitMotion.h"

#include "data/UnitDefinition.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "sim/MotionHooks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Inertia kept per step while damping works.
constexpr double kInertiaKept = 0.99;
// A turn against the current one brakes as if the unit turned no faster than this share of its
// top rate, so that reversing a full turn does not crawl.
constexpr float kReversingTurnShare = 0.4f;
// The climb angle never shrinks below this, however high the unit flies.
constexpr float kLowestClimbTarget = 10.0f;
// A dodge is one full barrel roll.
constexpr float kRollBank = 360.0f;
// Weariness: recovery per step, the costs per step of the impulses, and where it lands when
// the limit is crossed either way.
constexpr float kRecovery = 0.1f;
constexpr float kDraftCost = 0.5f;
constexpr float kRollCost = 0.75f;
constexpr float kDriftCost = 0.5f;
constexpr float kExhaustedShare = 1.2f;
constexpr float kRecoveredShare = 0.8f;
constexpr unsigned kLastStandingBuildingType = 3;

float towardsZero(float value, float step)
{
    if (value > 0.0f)
        return std::max(0.0f, value - step);
    if (value < 0.0f)
        return std::min(0.0f, value + step);
    return value;
}

float clampSymmetric(float value, float bound)
{
    bound = std::fabs(bound);
    return std::clamp(value, -bound, bound);
}

// value / limit, 0 for a limit of 0: a unit that cannot strafe (turn, roll, move) at all shows
// no bank or lean for it instead of a NaN that would spread into its angles.
float share(float value, float limit)
{
    return limit != 0.0f ? value / limit : 0.0f;
}

// The share of an impulse's strength still running, which is what it costs.
float impulseShare(float value, float strength)
{
    return std::fabs(value) / strength;
}

// The share of the inertia kept over dt steps, 0.99^dt. Every unit of a tick asks it for the
// same dt, and a power is dear: the last one is kept (per thread; it depends on dt alone).
float inertiaKept(float dt)
{
    thread_local float lastDt = 0.0f, lastKept = 1.0f;
    if (std::bit_cast<std::uint32_t>(dt) != std::bit_cast<std::uint32_t>(lastDt)) {
        lastKept = static_cast<float>(std::pow(kInertiaKept, double(dt)));
        lastDt = dt;
    }
    return lastKept;
}

void inertia(Unit &u, const UnitDefinition &d, float dt)
{
    u.x += u.sx * dt;
    u.y += u.sy * dt;
    u.z += u.sz * dt;
    u.sa = clampSymmetric(u.sa, d.maxturnspeed);
    u.a += u.sa * dt;
    u.sb = clampSymmetric(u.sb, d.maxliftspeed);
    u.b += u.sb * dt;
    const float h = inertiaKept(dt);
    u.sz *= h;
    u.sb *= h;
    if (u.damping) {
        u.sx *= h;
        u.sy *= h;
        u.sa *= h;
    }
}

void runDownImpulses(Unit &u, const MotionConstants &k, float dt)
{
    // A quick turn slides the unit out of the turn and locks out the other way.
    if (u.draft > 0.0f) {
        u.sr = true;
        u.sl = false;
        u.lt = false;
    } else if (u.draft < 0.0f) {
        u.sl = true;
        u.sr = false;
        u.rt = false;
    }
    u.draft = towardsZero(u.draft, dt * k.draftRestorer);
    if (u.roll > 0.0f) {
        u.sr = true;
        u.sl = false;
    } else if (u.roll < 0.0f) {
        u.sl = true;
        u.sr = false;
    }
    u.roll = towardsZero(u.roll, dt * k.rollRestorer);
    if (u.turbo > 0.0f)
        u.turbo = std::max(0.0f, u.turbo - dt * k.acceleration);
}

void turnRate(Unit &u, const MotionConstants &k, float dt)
{
    const float top = k.maxTurnSpeed;
    if (!(top > 0.0f)) {
        u.turnspeed = 0.0f;
        return;
    }
    const bool left = u.lt && !u.rt, right = u.rt && !u.lt;
    const float cap = kReversingTurnShare * top;
    float m = std::fabs(u.turnspeed);
    if (left || right) {
        const bool against = left ? u.turnspeed < 0.0f : u.turnspeed > 0.0f;
        if (against && m > cap)
            m = cap;
        const float change = k.turnAcceleration * (top - m) / top * dt;
        u.turnspeed += left ? change : -change;
    } else {
        u.turnspeed = towardsZero(u.turnspeed, k.turnAcceleration * (top - std::min(m, cap)) / top * dt);
    }
}

void sideSpeed(Unit &u, const MotionConstants &k, float dt)
{
    const float step = k.strafeAcceleration * dt;
    if (u.sl && !u.sr)
        u.strafespeed = std::max(u.strafespeed - step, -k.maxStrafeSpeed);
    else if (u.sr && !u.sl)
        u.strafespeed = std::min(u.strafespeed + step, k.maxStrafeSpeed);
    else
        u.strafespeed = towardsZero(u.strafespeed, step);
}

void pitch(Unit &u, const UnitDefinition &d, const MotionConstants &k, float dt)
{
    // The higher (or lower) the unit already is, the flatter it may climb.
    const float target = std::max(k.liftAngle - std::fabs(u.z), kLowestClimbTarget);
    if (u.up && !u.dn) {
        u.b += k.liftSpeed * (target - u.b) * dt;
    } else if (u.dn && !u.up) {
        u.b += k.liftSpeed * (-target - u.b) * dt;
    } else if (u.speed != 0.0f) {
        const float levelled = u.b - k.liftSpeed * u.b * dt;
        u.b = levelled * u.b < 0.0f ? 0.0f : levelled;
    }
    u.b = clampSymmetric(u.b, d.maxliftangle);
}

void forwardSpeed(Unit &u, const MotionConstants &k, float dt)
{
    const float step = k.acceleration * dt;
    if (u.fd && !u.bk)
        u.speed = std::min(u.speed + step, k.maxSpeed);
    else if (u.bk && !u.fd)
        u.speed = std::max(u.speed - step, -k.maxBackSpeed);
    else
        u.speed = towardsZero(u.speed, step);
}

void bankAndLean(Unit &u, const UnitDefinition &d, const MotionConstants &k)
{
    float c = 0.0f;
    if (u.strafespeed != 0.0f)
        c += share(u.strafespeed, k.maxStrafeSpeed) * d.maxstrafeangle;
    c -= share(u.turnspeed, k.maxTurnSpeed) * d.maxturnangle;
    const float r = share(u.roll, k.maxRoll);
    c -= kRollBank * r * std::fabs(r);
    u.c = c;
    u.lean = -d.robotangle * share(u.speed, k.maxSpeed);
}

void turnAndMove(Unit &u, float dt)
{
    u.a += (u.turnspeed + u.draft) * dt;
    if (u.a < 0.0f)
        u.a += 360.0f;
    else if (u.a > 360.0f)
        u.a -= 360.0f;

    // The kept sines: the pilot's aim and the next contact pass ask for the same angles.
    double sinA, cosA, sinB, cosB;
    sineCosineOfDegrees(u.a, &sinA, &cosA);
    sineCosineOfDegrees(u.b, &sinB, &cosB);
    const double f = double(u.speed) + u.turbo, s = double(u.strafespeed) + u.roll;
    u.z = std::clamp(static_cast<float>(u.z + sinB * f * dt), kLowestFlight, kHighestFlight);
    u.y += static_cast<float>((sinA * s + cosA * cosB * f) * dt);
    u.x -= static_cast<float>((sinA * cosB * f - cosA * s) * dt);
}

int chosenMotion(const Unit &u, const UnitDefinition &d)
{
    enum Side {
        Straight,
        Left,
        Right
    };
    Side side = Straight;
    if (u.draft > 0.0f || u.roll < 0.0f)
        side = Left;
    else if (u.draft < 0.0f || u.roll > 0.0f)
        side = Right;
    else if (u.turnspeed > 0.0f || u.strafespeed < 0.0f)
        side = Left;
    else if (u.turnspeed < 0.0f || u.strafespeed > 0.0f)
        side = Right;

    auto pick = [side](int straight, int left, int right) {
        return side == Left ? left : side == Right ? right : straight;
    };
    if (u.speed > 0.0f || u.turbo > 0.0f)
        return pick(d.motionforward, d.motionforwardleft, d.motionforwardright);
    if (u.speed < 0.0f)
        return pick(d.motionback, d.motionbackleft, d.motionbackright);
    return pick(-1, d.motionleft, d.motionright);
}

void animate(Unit &u, const UnitDefinition &d, const MotionHooks &hooks, float dt)
{
    const int motion = chosenMotion(u, d);
    if (motion != u.motion) {
        u.motion = motion;
        u.motionFrame = float(d.framestart);
        // The attached effects sat on the old motion's marker points.
        u.effects.fill(-1);
        return;
    }
    if (motion < 0) {
        u.motionFrame = float(d.framestart);
        return;
    }
    u.motionFrame += dt;
    if (u.motionFrame >= float(hooks.frames(d.model, motion)))
        u.motionFrame = float(d.framestart);
}

void weariness(Unit &u, const MotionConstants &k, float dt)
{
    const float limit = k.strength;
    const bool wasExhausted = u.weariness > limit;
    float w = u.weariness - kRecovery * dt;
    if (k.maxTurbo != 0.0f)
        w += u.turbo / k.maxTurbo * dt;
    if (k.maxDraft != 0.0f)
        w += kDraftCost * dt * impulseShare(u.draft, k.maxDraft);
    if (k.maxRoll != 0.0f)
        w += kRollCost * dt * impulseShare(u.roll, k.maxRoll);
    if (!u.damping)
        w += kDriftCost * dt;

    if (w < 0.0f)
        w = 0.0f;
    if (w > limit) {
        w = wasExhausted ? std::min(w, kExhaustedShare * limit) : kExhaustedShare * limit;
        u.damping = true;
    } else if (wasExhausted) {
        w = kRecoveredShare * limit;
    }
    u.weariness = w;
}

void clearControls(Unit &u)
{
    u.lt = u.rt = u.up = u.dn = u.fd = u.bk = u.sl = u.sr = false;
}

} // namespace

bool unitMoves(const Unit &u, const UnitDefinition &d)
{
    if (d.buildingtype >= 1 && d.buildingtype <= kLastStandingBuildingType)
        return false;
    if (u.dockedIn >= 0 || !u.finished())
        return false;
    return !d.fake || u.ai;
}

void unitMotionStep(Battle &battle, int index, float elapsed, const MotionHooks &hooks)
{
    Unit *unit = battle.unit(index);
    if (!unit)
        return;
    Unit &u = *unit;
    const UnitDefinition *definition = unitDefinition(battle, u);
    if (!definition || !unitMoves(u, *definition)) {
        clearControls(u);
        return;
    }
    const UnitDefinition &d = *definition;
    MotionConstants k;
    motionConstantsOf(battle, u, &k);
    const float dt = elapsed / float(std::max(1, battle.timeDivisor));

    if (d.mass < kImmovableMass)
        inertia(u, d, dt);
    runDownImpulses(u, k, dt);
    turnRate(u, k, dt);
    sideSpeed(u, k, dt);
    pitch(u, d, k, dt);
    forwardSpeed(u, k, dt);
    bankAndLean(u, d, k);
    turnAndMove(u, dt);
    animate(u, d, hooks, dt);
    weariness(u, k, dt);
    clearControls(u);
}
