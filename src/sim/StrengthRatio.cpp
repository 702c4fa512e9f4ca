/*
 * Compares forces by multiplying out what each mounted plug can deliver and passing two such sums
 * through ratio, which takes the root and caps it. The unit-against-unit form measures each side's
 * plugs against the other's defence and agility. The local form has no single opponent, so it
 * counts a unit's own mobility and durability instead and divides by distance. The battle is only
 * read.
 */
#include "sim/StrengthRatio.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands in for the shots of a plug without a magazine, whose own count stays 0 and would wipe out
// its product.
constexpr float kNoMagazine = 999.0f;
// Upper limit of the agility factor, and its value against a target that cannot move or cannot
// turn.
constexpr float kMostAgile = 1000.0f;

// How much of the half circle a slot covers: 1 for a slot that can turn to face anything.
float facing(const SlotDefinition &slot)
{
    // A slot heading 90 degrees off the bow with an arc of 60 misses straight ahead by 90 - 30 =
    // 60 degrees and counts (180 - 60) / 180, about 0.67.
    const float m = std::fabs(wrapAngle(slot.a));
    return (180.0f - std::max(0.0f, m - slot.angle / 2.0f)) / 180.0f;
}

float defenceOf(const UnitDefinition &d, unsigned bulletType)
{
    switch (bulletType) {
    case 0: return d.soliddefence;
    case 1: return d.raydefence;
    case 2: return d.forcedefence;
    default: return d.particledefence;
    }
}

// Shots per step: all muzzles once per reload, or a cycling plug's round over its whole turn.
float rateOf(const PlugDefinition &plug)
{
    const int n = plug.muzzleCount;
    if (n <= 0)
        return 0.0f;
    // Four cycling muzzles with a reload of 10 and a total reload of 50 take 3 * 10 + 50 = 80
    // steps a round, 0.05 shots per step; firing together they would give 4 / 10 = 0.4.
    const float period = plug.cyclemuzzle ? float(n - 1) * plug.reloadtime + plug.totalreloadtime : plug.reloadtime;
    // A plug without reload time fires every step.
    return float(n) / std::max(period, 1.0f);
}

float ammoOf(const PlugInstance &p, const PlugDefinition &plug)
{
    // The shots left now, not the full magazine: an emptied plug adds nothing until it is loaded
    // again.
    return plug.maxbulletcount != 0 ? float(p.bullets) : kNoMagazine;
}

// One-sided: x brings the weapons, y only its defence and agility, so a comparison needs a second
// call with the two swapped.
float firepower(const Battle &battle, const Unit &x, const Unit &y)
{
    const AttributeRepository &defs = *battle.definitions;
    const UnitDefinition *xd = unitDefinition(battle, x);
    const UnitDefinition *yd = unitDefinition(battle, y);
    if (!xd || !yd)
        return 0.0f;
    const PilotDefinition *xp = defs.pilot(x.pilot);
    const PilotDefinition *yp = defs.pilot(y.pilot);
    const float attackMultiplier = xp ? xp->attackmultiplier : 1.0f;
    const float defenceMultiplier = yp ? yp->defencemultiplier : 1.0f;
    const float targetAgility = (yd->maxspeed + (yp ? yp->speedadder : 0.0f)) * yd->maxturnspeed;
    float sum = 0.0f;
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        const PlugInstance &p = x.plugs[size_t(s)];
        const PlugDefinition *plug = defs.plug(p.plug);
        const BulletDefinition *bullet = defs.bullet(p.bulletType);
        const auto &slot = xd->slotEntries[size_t(s)];
        if (!p.mounted() || !plug || !bullet || !slot)
            continue;
        const float divisor = defenceOf(*yd, bullet->type) * defenceMultiplier;
        const float attack = attackMultiplier * bullet->attack;
        // A defence of 0 or less leaves the attack undivided.
        const float hit = divisor > 0.0f ? attack / divisor : attack;
        // The floor drops plugs too slow for the target: a quotient of 7.5 counts 7, one of 0.9
        // counts 0 and takes the plug out of the sum.
        const float agility = targetAgility > 0.0f
                                  ? std::min(kMostAgile, std::floor(bullet->maxspeed * plug->turnrate / targetAgility))
                                  : kMostAgile;
        // The shots per step stay a fraction: cut to a whole number, every plug that reloads for
        // more than a step per muzzle would count for nothing.
        sum += facing(*slot) * hit * ammoOf(p, *plug) * rateOf(*plug) * agility;
    }
    return sum;
}

float ratio(double a, double b)
{
    // With nothing on side b the quotient has no value: any strength on side a is overwhelming,
    // and two powerless sides give 0.
    if (b <= 0.0)
        return a > 0.0 ? kOverwhelming : 0.0f;
    return float(std::min(double(kOverwhelming), std::sqrt(a / b)));
}

// A unit's weight at a point before its distance is counted.
double weightOf(const Battle &battle, const Unit &u)
{
    const AttributeRepository &defs = *battle.definitions;
    const UnitDefinition *d = unitDefinition(battle, u);
    if (!d)
        return 0.0;
    const PilotDefinition *pilot = defs.pilot(u.pilot);
    const double mobility = double(d->maxspeed + (pilot ? pilot->speedadder : 0.0f)) * double(d->maxturnspeed);
    double sum = 0.0;
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        const PlugInstance &p = u.plugs[size_t(s)];
        const PlugDefinition *plug = defs.plug(p.plug);
        const BulletDefinition *bullet = defs.bullet(p.bulletType);
        const auto &slot = d->slotEntries[size_t(s)];
        if (!p.mounted() || !plug || !bullet || !slot)
            continue;
        // With no target to divide by, bullet speed times turn rate enters as it is, neither
        // rounded down nor capped.
        sum += double(facing(*slot)) * bullet->attack * (pilot ? pilot->attackmultiplier : 1.0f) * ammoOf(p, *plug)
               * rateOf(*plug) * bullet->maxspeed * plug->turnrate;
    }
    // Mobility and durability multiply the whole sum, so a unit that cannot turn weighs 0 however
    // well it is armed.
    return sum * mobility * double(u.durability);
}

} // namespace

float unitStrengthRatio(const Battle &battle, int a, int b)
{
    const Unit *ua = battle.unit(a);
    const Unit *ub = battle.unit(b);
    if (!ua || !ub || !battle.definitions)
        return 0.0f;
    return ratio(double(ua->durability) * firepower(battle, *ua, *ub),
                 double(ub->durability) * firepower(battle, *ub, *ua));
}

float localStrengthRatio(const Battle &battle, int teamA, int teamB, float x, float y)
{
    if (!battle.definitions)
        return 0.0f;
    // Negative until a unit of team A is found. This needs a pass of its own, since the weighing
    // below subtracts the final minimum.
    float nearestA = -1.0f;
    battle.forEachUnit([&](int, const Unit &u) {
        if (u.team == teamA) {
            const float d = std::hypot(u.x - x, u.y - y);
            if (nearestA < 0.0f || d < nearestA)
                nearestA = d;
        }
    });
    double sumA = 0.0, sumB = 0.0;
    battle.forEachUnit([&](int, const Unit &u) {
        if (u.team != teamA && u.team != teamB)
            return;
        float d = std::hypot(u.x - x, u.y - y);
        if (u.team == teamA)
            d -= nearestA;
        // With A's units 300 and 500 from the point, they are divided by 1 and 200, while a B unit
        // at 300 is divided by the full 300. The floor of 1 also prevents a division by zero.
        const double w = weightOf(battle, u) / double(std::max(d, 1.0f));
        (u.team == teamA ? sumA : sumB) += w;
    });
    return ratio(sumA, sumB);
}
