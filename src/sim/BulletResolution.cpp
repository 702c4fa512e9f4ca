/*
 * Ends a bullet's flight and applies what its hit does to a unit. resolveBullet picks one of two
 * ways: a hit on a unit that still exists shows its effects, goes through damageUnit and then
 * casts the skill, while any other end stays with effects, skill and sound at the stopping point.
 * damageUnit first settles the damage, then who pays or earns for it, and finally hands the blast
 * to knockBack. Definitions, units and teams are read from and changed in the shared Battle.
 */
#include "sim/BulletResolution.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Alliance.h"
#include "sim/Battle.h"
#include "sim/BulletHits.h"
#include "sim/CombatHooks.h"
#include "sim/Difficulty.h"
#include "sim/MotionConstants.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMostSshots = 16;
// Friendly fire costs the source this share of what the hit would have paid.
constexpr float kFriendlyFireCost = 0.01f;
constexpr float kSshotBlast = 2.0f;
// Scales only what goes into sa and sb; the push along the line to the centre does not use it.
constexpr float kKnockTurn = 2.5f;

// The target's defence against a bullet type: solid, ray, force, particle. Types beyond these
// meet no defence.
float defenceOf(const UnitDefinition &d, unsigned type)
{
    switch (type) {
    case 0: return d.soliddefence;
    case 1: return d.raydefence;
    case 2: return d.forcedefence;
    case 3: return d.particledefence;
    // The pilot's defence multiplier still applies to this 1.
    default: return 1.0f;
    }
}

// Pushes the target along the line from the hit point to its centre, in proportion to how far
// `travel` runs along that line. With blast 50, mass 100, a line of (1, 0, 0) and a travel of (3,
// 0, 0), z is 0.5, k is 3 and sx grows by 1.5.
void knockBack(Unit &t, const UnitDefinition &d, float blast, const CVec3 &point, const CVec3 &travel)
{
    // Without a positive mass the push would be infinite; such a unit is not pushed.
    if (blast == 0.0f || !(d.mass > 0.0f))
        return;
    const float z = blast / d.mass;
    const CVec3 in = point.minus(CVec3(t.x, t.y, t.z)).normalized().negated();
    const float k = in.dot(travel);
    t.sx += in.x * z * k;
    t.sy += in.y * z * k;
    t.sz += in.z * z * k;
    const float w = (1.0f - k) * kKnockTurn;
    // The sign tells on which side of the centre the bullet passes: a line of (1, 0, 0) and a
    // travel of (0.8, -0.6, 0) give +0.6. A path straight through the centre gives 0 and leaves sa
    // alone.
    const float turn = in.cross(CVec3(0.0f, 0.0f, 1.0f)).dot(travel);
    if (turn > 0.0f)
        t.sa += w * z;
    else if (turn < 0.0f)
        t.sa -= w * z;
    const float tilt = in.cross(rightVector(t.a)).dot(travel);
    if (tilt > 0.0f)
        t.sb += w * z;
    else if (tilt < 0.0f)
        t.sb -= w * z;
}

} // namespace

HitOutcome damageUnit(Battle &battle, int bullet, int source, int team, int target, const CVec3 &point,
                      const CVec3 &travel)
{
    HitOutcome out;
    const BulletDefinition *bd = battle.definitions ? battle.definitions->bullet(bullet) : nullptr;
    Unit *t = battle.unit(target);
    const UnitDefinition *td = t ? unitDefinition(battle, *t) : nullptr;
    // Nothing has been changed yet, so an unknown bullet type or a missing target yields the
    // default outcome.
    if (!bd || !td)
        return out;
    Unit *s = battle.unit(source);
    const PilotDefinition *sourcePilot = s ? battle.definitions->pilot(s->pilot) : nullptr;
    const PilotDefinition *targetPilot = battle.definitions->pilot(t->pilot);
    float attack = bd->attack * (sourcePilot ? sourcePilot->attackmultiplier : 1.0f);
    if (const float scale = teamDamageScale(battle, team); scale != 1.0f)
        attack *= scale;

    // The tail cone: the hit lies behind the target's centre, within its S-shot angle
    // (kept in radians) of straight behind.
    if (!td->fake) {
        const CVec3 towardsCentre = CVec3(t->x, t->y, t->z).minus(point).normalized();
        const double angle = double(td->sshotangle) * (targetPilot ? targetPilot->sshotanglemultiplier : 1.0f);
        // A hit from straight behind gives a dot product of 1. An angle of 0.5 radians needs more
        // than about 0.88, and a wider angle lowers that bar.
        out.sshot = forwardVector(t->a, t->b).dot(towardsCentre) > float(std::cos(angle));
    }
    if (out.sshot) {
        out.damage = attack;
        if (s) {
            // This comes before the friendly test, so an S-shot on an ally counts too.
            s->sshotCount = std::min(s->sshotCount + 1, kMostSshots);
            s->sshotTimer = bd->combodelay;
        }
    } else {
        // A defence of 0 or below (a mod's typo) would make the damage infinite or negative
        // and carry that into durability and experience: such a defence counts as none.
        const float divisor = defenceOf(*td, bd->type) * (targetPilot ? targetPilot->defencemultiplier : 1.0f);
        // An attack of 100 against a defence of 2 and a pilot multiplier of 1.25 deals 100 / 2.5 =
        // 40.
        out.damage = divisor > 0.0f ? attack / divisor : attack;
    }

    // Without a living source this is false, and the target loses durability whatever the firing
    // team.
    out.friendly = s && friendlyTeams(battle, s->team, t->team);
    if (out.friendly) {
        s->exp -= out.damage * td->expmultiplier * kFriendlyFireCost;
        s->points -= out.damage * td->pointmultiplier * kFriendlyFireCost;
    } else {
        t->durability -= out.damage;
        t->damage += out.damage;
        if (s) {
            s->exp += out.damage * td->expmultiplier;
            s->points += out.damage * td->pointmultiplier;
        }
        // Uses the bullet's own team, so hits still count once the source is gone; the alliance is
        // asked again because `out.friendly` is false in that case.
        if (team >= 0 && team < Battle::kTeams && !friendlyTeams(battle, team, t->team)) {
            Team &counted = battle.teams[size_t(team)];
            ++counted.hits;
            counted.sshots += out.sshot ? 1 : 0;
            counted.damageDealt += double(out.damage);
        }
    }
    knockBack(*t, *td, bd->blast * (out.sshot ? kSshotBlast : 1.0f), point, travel);
    return out;
}

void resolveBullet(Battle &battle, int index, const BulletHit &hit, const CVec3 &from, const CombatHooks &hooks)
{
    const Bullet *bullet = battle.bullets.get(index);
    // The definitions are read without a test: they must be set whenever the slot holds a bullet,
    // which bulletPass ensures by returning early.
    const BulletDefinition *d = bullet ? battle.definitions->bullet(bullet->definition) : nullptr;
    if (!d)
        return;
    // Copied: the hooks may spawn into the table.
    const Bullet b = *bullet;
    const CVec3 heading = b.heading();
    const CVec3 velocity = heading.scaled(b.speed);
    const Unit *source = battle.unit(b.source);

    if (hit.kind == BulletHit::Unit && battle.unit(hit.unit)) {
        hooks.effect(d->bingogeffect, hit.point, heading);
        hooks.sound(d->bingoaeffect, hit.point, velocity);
        if (const UnitDefinition *td = unitDefinition(battle, *battle.unit(hit.unit)))
            hooks.effect(td->resistgeffect, hit.point, heading);
        const CVec3 sourcePoint = source ? CVec3(source->x, source->y, source->z) : hit.point;
        damageUnit(battle, b.definition, b.source, b.team, hit.unit, hit.point, hit.point.minus(from));
        hooks.skill(d->skill, b.source, b.target, sourcePoint, hit.point);
        return;
    }
    // Without a hit the bullet ended where it now is, not at a hit point.
    const CVec3 stop = hit.kind == BulletHit::None ? b.position() : hit.point;
    if (hit.kind == BulletHit::Asteroid || hit.kind == BulletHit::Field || d->fakebingo) {
        hooks.effect(d->bingogeffect, stop, heading);
        hooks.skill(d->skill, b.source, b.target, source ? CVec3(source->x, source->y, source->z) : stop, stop);
    }
    hooks.sound(d->bingoaeffect, stop, velocity);
}
