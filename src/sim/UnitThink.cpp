/*
 * Runs one decision tick of a computer-flown unit: the leader's order is turned into a home point,
 * a target or a mode, targets it may not keep are dropped, and then it travels or fights. The
 * steps hand their results on through the unit itself: mode, target, home and route. Their order
 * matters: a target copied from the leader must still pass the check for friends, and a mode set
 * while travelling or fighting takes effect on the next tick.
 */
#include "sim/UnitThink.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Alliance.h"
#include "sim/Battle.h"
#include "sim/Difficulty.h"
#include "sim/ManoeuvrePlan.h"
#include "sim/MotionConstants.h"
#include "sim/Orders.h"
#include "sim/PlugAim.h"
#include "sim/PlugFire.h"
#include "sim/PlugTarget.h"
#include "sim/Route.h"
#include "sim/SkillUse.h"
#include "sim/TargetSearch.h"

#include <cmath>

namespace {

// Values of Unit::mode; unitThink runs a mode other than kTravel as a fight.
constexpr int kTravel = 0;
constexpr int kFight = 1;
// Damage below this is a scratch: an assisting or evading unit ignores it.
constexpr float kHurt = 0.1f;

// Keeps followLeader from laying a new route every tick: one of two or more points is flown on
// first.
bool hasRoom(const Unit &u)
{
    return u.routeLength < 2;
}

// Step 2: what the leader's order asks.
void followLeader(Battle &battle, const GameMap *map, int index)
{
    Unit &u = battle.units[size_t(index)];
    if (u.captain == index)
        u.captain = -1;
    const Unit *k = battle.unit(u.captain);
    if (!k) {
        // The leader is gone; its slot may be taken by a stranger soon.
        u.captain = -1;
        return;
    }
    const UnitDefinition *kd = unitDefinition(battle, *k);
    const float ksight = kd ? kd->sightrange : 0.0f;
    // Home lies a quarter of the leader's sight range ahead of it, so 10 for a range of 40. On
    // hold it stays where it was.
    if (u.order != OrderHold) {
        const CVec3 ahead = forwardVector(k->a, k->b);
        u.homeX = k->x + ahead.x * ksight / 4.0f;
        u.homeY = k->y + ahead.y * ksight / 4.0f;
        if (std::hypot(u.x - u.homeX, u.y - u.homeY) > ksight && hasRoom(u))
            setDestination(battle, map, index, u.homeX, u.homeY);
    }
    const Unit *t = battle.unit(u.target);
    switch (u.order) {
    // The unit keeps its own target while that one aims back or the unit is hurt; otherwise the
    // leader's target replaces it, even if that is none.
    case OrderAssist:
        if (!t || (t->target != index && u.damage <= kHurt))
            u.target = k->target;
        break;
    case OrderCover:
        if (t && t->target != u.captain) {
            const UnitDefinition *td = unitDefinition(battle, *t);
            if (td && t->damage > td->damagethreshold)
                nearestEnemy(battle, index);
        }
        break;
    case OrderAssault: u.target = k->target; break;
    // Set before unitThink reads the mode, so a following unit does not get into fight() while its
    // leader lives.
    case OrderFollow: u.mode = kTravel; break;
    default: break;
    }
}

// Step 3: no fighting friends, and no plug chasing what is gone or unseen.
void dropStaleTargets(Battle &battle, int index)
{
    Unit &u = battle.units[size_t(index)];
    if (const Unit *t = battle.unit(u.target); t && friendlyTeams(battle, u.team, t->team))
        u.target = -1;
    for (PlugInstance &p : u.plugs) {
        const Unit *o = battle.unit(p.ownTarget);
        if (p.ownTarget >= 0 && (!o || o->dockedIn >= 0 || o->sight[size_t(u.team)] == 0))
            p.ownTarget = -1;
    }
}

void useSkills(Battle &battle, int index)
{
    Unit &u = battle.units[size_t(index)];
    const UnitDefinition *ud = unitDefinition(battle, u);
    const PilotDefinition *pilot = battle.definitions->pilot(u.pilot);
    const Unit *t = battle.unit(u.target);
    if (!ud || !t)
        return;
    for (int i = 0; i < Unit::kSkillSlots; ++i) {
        if (ud->skills[size_t(i)] < 0 || u.skillReloads[size_t(i)] > 0.0f)
            continue;
        // With a skillChance of 3, a draw of 7, 8 or 9 casts. The draw comes last, so a slot
        // refused earlier takes nothing from the generator; moving it would change the battle that
        // a seed gives.
        if (!pilot || !pilot->useskill || u.skillUses[size_t(i)] <= 0
            || battle.random.below(10) < 10 - difficultyRules(teamDifficulty(battle, u)).skillChance)
            continue;
        useSkill(battle, index, i, u.target, CVec3(t->x, t->y, t->z));
    }
}

void travel(Battle &battle, const GameMap *map, int index, float dt, const CombatHooks &hooks)
{
    Unit &u = battle.units[size_t(index)];
    const UnitDefinition *ud = unitDefinition(battle, u);
    // Damage above the threshold can turn a retaliating unit to fighting. Otherwise a damaged unit
    // without a target looks for one to shoot at on the way.
    if (u.retaliate && ud && u.damage > ud->damagethreshold) {
        if (retaliateTarget(battle, index) >= 0)
            u.mode = kFight;
    } else if (u.damage > 0.0f && u.target < 0) {
        retaliateTarget(battle, index);
    }
    if (u.routeLength > 0) {
        followRoute(battle, map, index);
    } else if (std::hypot(u.x - u.homeX, u.y - u.homeY) <= arrivalRadius(battle, u)) {
        if (nearestEnemy(battle, index) >= 0)
            u.mode = kFight;
    } else {
        setDestination(battle, map, index, u.homeX, u.homeY);
    }
    if (battle.unit(u.target))
        aimAndFire(battle, index, dt, hooks);
}

void fight(Battle &battle, const GameMap *map, int index, float elapsed, float dt, const CombatHooks &hooks)
{
    Unit &u = battle.units[size_t(index)];
    if (!battle.unit(u.target)) {
        u.target = -1;
        // Away from home the unit heads back before it looks for another enemy, and this tick
        // passes without a shot.
        if (std::hypot(u.x - u.homeX, u.y - u.homeY) > arrivalRadius(battle, u)) {
            u.mode = kTravel;
            setDestination(battle, map, index, u.homeX, u.homeY);
            return;
        }
        if (nearestEnemy(battle, index) < 0) {
            if (u.damage > kHurt)
                flyPlan(battle, u, nullptr, elapsed);
            return;
        }
    }
    flyPlan(battle, u, battle.unit(u.target), elapsed);
    aimAndFire(battle, index, dt, hooks);
    useSkills(battle, index);
    // A target out of the team's sight is let go after the shots, so it is still fired on in this
    // tick.
    if (const Unit *t = battle.unit(u.target); t && t->sight[size_t(u.team)] == 0)
        u.target = -1;
}

} // namespace

void aimAndFire(Battle &battle, int index, float dt, const CombatHooks &hooks)
{
    UnitAim aim(battle, index, hooks);
    if (!aim.definition())
        return;
    Unit &u = battle.units[size_t(index)];
    const bool multitarget = aim.pilot() && aim.pilot()->multitarget;
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        PlugInstance &p = u.plugs[size_t(s)];
        if (!p.mounted())
            continue;
        // Reloading goes on without a target, and aiming goes on while reloading, so ownTarget and
        // aimedPlug stay current.
        p.reload -= dt;
        bool onAim = u.target >= 0 && aim.aimLead(s, u.target);
        if (onAim) {
            p.ownTarget = u.target;
            u.aimedPlug = s;
        } else if (multitarget) {
            onAim = (p.ownTarget >= 0 && aim.aimLead(s, p.ownTarget)) || plugTarget(battle, index, s, hooks, aim) >= 0;
        }
        // A plug still reloading does not fire (plugFire would change nothing).
        if (onAim && !(p.reload > 0.0f))
            plugFire(battle, index, s, hooks);
    }
}

void unitThink(Battle &battle, const GameMap *map, int index, float elapsed, const CombatHooks &hooks)
{
    Unit *u = battle.unit(index);
    // useSkills reads battle.definitions without a check of its own and relies on this one.
    if (!u || !u->ai || !u->finished() || u->dockedIn >= 0 || !battle.definitions || !unitDefinition(battle, *u))
        return;
    const float dt = elapsed / float(battle.timeDivisor);
    // 1. A computer pilot never tires.
    u->weariness = 0.0f;
    followLeader(battle, map, index); // 2.
    dropStaleTargets(battle, index);  // 3.
    if (u->mode == kTravel)
        travel(battle, map, index, dt, hooks); // 4.
    else
        fight(battle, map, index, elapsed, dt, hooks); // 5. and 6.
}
