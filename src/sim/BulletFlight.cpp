#include "sim/BulletFlight.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/CombatHooks.h"
#include "sim/PlugFire.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWholeCircle = 360;

// The share of the way towards a direction that a per-step pull `rate` makes over dt steps.
// A rate outside 0 … 1 in a mod's file is taken as its nearest end: a guide of 2 pulls all the
// way instead of raising a negative number to a fractional power (a NaN share).
float pull(float rate, float dt)
{
    const double keep = std::clamp(1.0 - double(rate), 0.0, 1.0);
    return float(1.0 - std::pow(keep, double(dt)));
}

// The direction blended a share k of the way towards `towards`, of unit length; the old one
// when the blend cancels out (or is no number, or too long to scale).
CVec3 blend(const CVec3 &from, const CVec3 &towards, float k)
{
    const CVec3 d = from.plus(towards.minus(from).scaled(k));
    const float length = d.length();
    if (!(length > 0.0f) || !std::isfinite(length))
        return from;
    return {d.x / length, d.y / length, d.z / length};
}

// Random wandering: towards a direction of two random whole angles by the type's chaos pull,
// the more the faster the bullet has grown beyond its launch speed.
CVec3 wander(Battle &battle, const BulletDefinition &d, const Bullet &b, const CVec3 &direction, float chaosPull)
{
    if (!(d.chaos > 0.0f))
        return direction;
    const int yaw = battle.random.below(kWholeCircle);
    const int pitch = battle.random.below(kWholeCircle);
    float k = chaosPull;
    if (d.initspeed < d.maxspeed)
        k *= (b.speed - d.initspeed) / (d.maxspeed - d.initspeed);
    return blend(direction, forwardVectorOfWholeDegrees(yaw, pitch), k);
}

} // namespace

BulletPulls::BulletPulls(const AttributeRepository *definitions, float dt) : m_dt(dt)
{
    for (int type = 0; definitions && type < definitions->bulletCount(); ++type) {
        const BulletDefinition *d = definitions->bullet(type);
        m_guide.push_back(pull(d->guide, dt));
        m_chaos.push_back(pull(d->chaos, dt));
    }
}

void bulletStep(Battle &battle, int index, float dt, const CombatHooks &hooks)
{
    bulletStep(battle, index, BulletPulls(battle.definitions, dt), hooks);
}

void bulletStep(Battle &battle, int index, const BulletPulls &pulls, const CombatHooks &hooks)
{
    Bullet *bullet = battle.bullets.get(index);
    const BulletDefinition *def = bullet ? battle.definitions->bullet(bullet->definition) : nullptr;
    if (!def)
        return;
    Bullet &b = *bullet;
    const BulletDefinition &d = *def;
    const float dt = pulls.dt();
    const bool guided = d.guide > 0.0f;
    CVec3 direction = b.heading();

    if (!b.homing) {
        if (d.inertia) {
            const CVec3 drift = b.carried.scaled(dt);
            b.x += drift.x;
            b.y += drift.y;
            b.z += drift.z;
            b.travelled += drift.length();
        }
        if (!guided) {
            b.speed = std::min(b.speed + d.accerlation * dt, d.maxspeed);
            if (d.chaos > 0.0f) {
                direction = wander(battle, d, b, direction, pulls.chaos(b.definition));
                b.turnTo(direction);
            }
        }
    } else if (!battle.unit(b.target)) {
        // The target is gone: the bullet flies on as it points.
        b.target = -1;
    } else {
        const Unit &t = *battle.unit(b.target);
        const CVec3 toTarget = CVec3(t.x, t.y, t.z).minus(b.position());
        direction = blend(direction, toTarget.normalized(), pulls.guide(b.definition));
        direction = wander(battle, d, b, direction, pulls.chaos(b.definition));
        b.turnTo(direction);
        if (direction.dot(toTarget) > 0.0f)
            b.speed = std::min(b.speed + d.accerlation * dt, d.maxspeed);
        else if (d.slowturn)
            b.speed = std::max(b.speed - d.accerlation * dt, d.initspeed);
    }

    const float step = b.speed * dt;
    b.x += direction.x * step;
    b.y += direction.y * step;
    b.z += direction.z * step;
    b.travelled += step;

    const CVec3 velocity = direction.scaled(b.speed);
    if (guided && !b.homing && b.travelled > d.guidedistance) {
        b.homing = true;
        hooks.effect(d.guidegeffect, b.position(), direction);
        b.sound = hooks.sound(d.fireaeffect, b.position(), velocity);
    } else if (b.sound >= 0 && hooks.moveSound && !hooks.moveSound(b.sound, b.position(), velocity)) {
        b.sound = -1;
    }
    if (!guided || b.homing)
        b.life -= dt;
}
