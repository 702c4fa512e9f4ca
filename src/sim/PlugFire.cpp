/*
 * Turns a ready plug's stored angles into bullets, and each bullet into a push on the unit that
 * fired it. For each muzzle plugFire builds a world frame, gets yaw and pitch from
 * headingOfDirection, spawns the bullet and then calls applyRecoil. Muzzle choice, magazine and
 * reload live in the plug between calls; the reload is only tested and set here, not counted down.
 */
#include "sim/PlugFire.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/CombatHooks.h"
#include "sim/MotionConstants.h"
#include "sim/MountFrame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRecoilTurn = 2.5f;
constexpr float kRecoilTilt = 0.2f;

// A spread of `jitter` whole degrees either way: −jitter … jitter − 1.
float jitterOf(Battle &b, int jitter)
{
    // A jitter of 3 draws 0 to 5 and gives −3 to 2; without jitter no random number is used up.
    return jitter > 0 ? float(b.random.below(2 * jitter) - jitter) : 0.0f;
}

} // namespace

// Yaw 0 faces +y and grows towards −x. The arctangent covers only the half with positive y, so the
// other half adds 180: (1, −1) gives 45, then 225. A zero y is handled apart to avoid the
// division, and a vertical direction gets 270. The clamp keeps a length rounded above 1 from
// making asin return NaN.
void headingOfDirection(const CVec3 &d, float *yaw, float *pitch)
{
    *pitch = float(radiansToDegrees(std::asin(std::clamp(double(d.z), -1.0, 1.0))));
    if (d.y == 0.0f) {
        *yaw = d.x < 0.0f ? 90.0f : 270.0f;
        return;
    }
    double a = radiansToDegrees(std::atan(-double(d.x) / d.y));
    if (d.y < 0.0f)
        a += 180.0;
    *yaw = float(a);
}

// Pushes the unit horizontally away from the muzzle, scaled by how far the shot points straight
// out from the unit's centre. The cross products choose only the sign of the spin, not its size.
// With recoil 10, mass 50 and an alignment of 0.6, the factor is 1.6 × 2.5 = 4, so sa changes by
// 0.8 and sb by 0.16.
void applyRecoil(Battle &battle, int unit, const CVec3 &muzzle, const CVec3 &d, float recoil)
{
    Unit *u = battle.unit(unit);
    const UnitDefinition *ud = u ? unitDefinition(battle, *u) : nullptr;
    // Without a positive mass the push would be infinite; such a unit is not pushed.
    if (!ud || recoil == 0.0f || !(ud->mass > 0.0f))
        return;
    const float x = recoil / ud->mass;
    const CVec3 n = muzzle.minus(CVec3(u->x, u->y, u->z)).normalized();
    const float along = n.dot(d);
    u->sx -= n.x * x * along;
    u->sy -= n.y * x * along;
    const float w = (1.0f + along) * kRecoilTurn;
    const CVec3 back = n.negated();
    const float turn = back.cross(CVec3(0.0f, 0.0f, 1.0f)).dot(d);
    if (turn > 0.0f)
        u->sa -= w * x;
    else if (turn < 0.0f)
        u->sa += w * x;
    const float tilt = back.cross(rightVector(u->a)).dot(d);
    if (tilt > 0.0f)
        u->sb -= kRecoilTilt * w * x;
    else if (tilt < 0.0f)
        u->sb += kRecoilTilt * w * x;
}

int plugFire(Battle &battle, int unit, int slot, const CombatHooks &hooks)
{
    const Unit *u = battle.unit(unit);
    const UnitDefinition *ud = u ? unitDefinition(battle, *u) : nullptr;
    if (!ud || slot < 0 || slot >= Unit::kPlugSlots || slot >= UnitDefinition::SlotCapacity)
        return 0;
    const auto &slotEntry = ud->slotEntries[size_t(slot)];
    PlugInstance &p = battle.units[size_t(unit)].plugs[size_t(slot)];
    const PlugDefinition *pd = battle.definitions->plug(p.plug);
    const BulletDefinition *bd = battle.definitions->bullet(p.bulletType);
    // A plug without muzzles has nowhere to fire from (and no muzzle to cycle to).
    if (!slotEntry || !pd || !bd || pd->muzzleCount <= 0 || p.reload > 0.0f)
        return 0;

    const bool magazine = pd->maxbulletcount != 0;
    const int target = battle.unit(p.ownTarget) ? p.ownTarget : u->target;
    const MountFrame mount = MountFrame::ofSlot(*u, *slotEntry);
    // Taken once before the loop, so the recoil of one muzzle does not alter the velocity carried
    // by the next bullet of the volley.
    const CVec3 driven = drivenVelocity(*u);
    int fired = 0;
    for (int k = 0; k < pd->muzzleCount && k < PlugDefinition::MuzzleCapacity; ++k) {
        const auto &muzzle = pd->muzzles[size_t(k)];
        if (!muzzle || (magazine && p.bullets <= 0) || (pd->cyclemuzzle && k != p.muzzle))
            continue;
        if (magazine)
            --p.bullets;
        const float azimuth = p.azimuth + jitterOf(battle, bd->jittera);
        const float elevation = p.elevation + jitterOf(battle, bd->jitterb);
        // The order matters: moving after the turret's turn swings the muzzle round with the
        // turret, and the muzzle's own angles then bend only the direction.
        const MountFrame at =
            mount.turned(azimuth, elevation).moved(CVec3(muzzle->x, muzzle->y, muzzle->z)).turned(muzzle->a, muzzle->b);
        const CVec3 direction = at.forward().normalized();
        float yaw = 0.0f, pitch = 0.0f;
        headingOfDirection(direction, &yaw, &pitch);
        CVec3 carried = driven;
        const CVec3 eject(muzzle->sx, muzzle->sy, muzzle->sz);
        if (eject.x != 0.0f || eject.y != 0.0f || eject.z != 0.0f)
            carried.add(at.direction(eject));
        // A negative result means no bullet, so it counts no shot and causes no recoil, effect or
        // sound.
        if (battle.spawnBullet(p.bulletType, unit, target, at.origin, yaw, pitch, carried) < 0)
            continue;
        if (u->team >= 0 && u->team < Battle::kTeams)
            ++battle.teams[size_t(u->team)].shots;
        applyRecoil(battle, unit, at.origin, direction, bd->recoil);
        hooks.effect(bd->firegeffect, at.origin, direction);
        // One report per shot; a guided bullet is heard when it starts homing.
        if (fired == 0 && bd->guide <= 0.0f)
            hooks.sound(bd->fireaeffect, at.origin, direction.scaled(bd->initspeed));
        ++fired;
    }
    p.muzzle = (p.muzzle + 1) % pd->muzzleCount;
    // Runs even when nothing was fired. With three cycling muzzles, firing muzzle 2 wraps to 0 and
    // brings the total reload time; the steps before it use the ordinary one.
    p.reload = pd->cyclemuzzle && p.muzzle == 0 ? pd->totalreloadtime : pd->reloadtime;
    return fired;
}
