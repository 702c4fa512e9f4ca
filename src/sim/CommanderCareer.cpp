/*
 * Carries a commander through losing a unit and getting another. commanderTurns drives it slot by
 * slot: a unit with durability below 0 goes to launchCapsule, a living one to promotePilot and
 * then capsuleStep, which splits into a human and a computer path. Both paths trade the capsule
 * for the pilot's start unit at a base, and the computer's then waits there on the slot's timer.
 * The slot's unit, base, rearming and timer carry this state from turn to turn. hangarOffer and
 * repairAtBase stand apart from the turn and work on one unit by index.
 */
#include "sim/CommanderCareer.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/CommanderHooks.h"
#include "sim/Commanders.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kBaseType = 1;
constexpr int kCommanderSkillUses = 5;
// A human capsule is home within twice the base's radius plus its own.
constexpr float kHomeReach = 2.0f;
// The waiting time in a base and the hangar's price: `pointmultiplier` × `durability` × 10.
constexpr float kDockingFactor = 10.0f;
// A computer pilot leaving its base takes another unit of its list once in five times.
constexpr int kSwapChance = 5;
constexpr float kTurnAround = 180.0f;
constexpr float kRepairTimeFactor = 5.0f;
// Below this many milliseconds the wait in the base is over.
constexpr float kLeaveTimer = 1.0f;

const UnitDefinition *typeOf(const Battle &b, const Unit &u)
{
    return b.definitions ? b.definitions->unit(u.type) : nullptr;
}

// A base with durability 0 still stands; only below 0 is it destroyed, the same limit that
// commanderTurns uses for a wreck.
bool isBase(const Battle &b, const Unit &u, bool finishedOnly)
{
    const UnitDefinition *def = typeOf(b, u);
    return def && def->buildingtype == kBaseType && u.durability >= 0.0f && (!finishedOnly || u.finished());
}

std::vector<int> basesOf(const Battle &b, int team)
{
    std::vector<int> bases;
    b.forEachUnit([&](int i, const Unit &u) {
        if (u.team == team && isBase(b, u, false))
            bases.push_back(i);
    });
    return bases;
}

float distance(const Unit &a, const Unit &b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Team *teamOf(Battle &b, const Unit &u)
{
    return u.team >= 0 && u.team < Battle::kTeams ? &b.teams[size_t(u.team)] : nullptr;
}

void giveSkillUses(Battle &b, int unit)
{
    Unit &u = b.units[size_t(unit)];
    const UnitDefinition *def = typeOf(b, u);
    for (int i = 0; def && i < Unit::kSkillSlots; ++i)
        u.skillUses[size_t(i)] = def->skills[size_t(i)] >= 0 ? kCommanderSkillUses : 0;
}

// A dock hook replaces the plain docking entirely. Either way dockedIn matters afterwards:
// computerCapsuleStep drops the wait when it finds it negative.
void dockIn(Battle &b, int unit, int building, const CommanderHooks &hooks)
{
    if (hooks.dock) {
        hooks.dock(unit, building);
        return;
    }
    Unit &u = b.units[size_t(unit)];
    const Unit &base = b.units[size_t(building)];
    u.x = base.x;
    u.y = base.y;
    u.z = base.z;
    u.sx = u.sy = u.sz = 0.0f;
    u.dockedIn = building;
}

// A type of durability 1000 with a pointmultiplier of 0.5 waits 5000 milliseconds.
float dockingTime(const Battle &b, const Unit &u)
{
    const UnitDefinition *def = typeOf(b, u);
    return def ? def->pointmultiplier * def->durability * kDockingFactor : 0.0f;
}

void humanCapsuleStep(Battle &b, int slot, const CommanderHooks &hooks)
{
    CommanderSlot &c = b.commanders[size_t(slot)];
    const Unit &capsule = b.units[size_t(c.unit)];
    const UnitDefinition *own = typeOf(b, capsule);
    const PilotDefinition *pilot = b.definitions->pilot(capsule.pilot);
    if (!own || !pilot || capsule.dockedIn >= 0)
        return;
    int home = -1;
    b.forEachUnit([&](int i, const Unit &base) {
        if (home >= 0 || base.team != capsule.team || !isBase(b, base, true))
            return;
        // The first finished base in reach is taken, not the nearest. With a base radius of 100
        // and a capsule radius of 20 the reach is 220. isBase has already shown that the base's
        // type exists, so the pointer needs no test here.
        if (distance(capsule, base) < kHomeReach * typeOf(b, base)->radius + own->radius)
            home = i;
    });
    if (home < 0)
        return;
    const int unit = replaceUnit(b, c.unit, int(pilot->startunit));
    if (unit < 0)
        return;
    dockIn(b, unit, home, hooks);
    c.base = home;
    if (hooks.openHangar)
        hooks.openHangar(unit);
}

// Works in two phases told apart by rearming: a docked unit counts down and leaves, a capsule on
// its way checks whether it has arrived. Arriving and leaving cannot fall in the same turn.
void computerCapsuleStep(Battle &b, int slot, int elapsed, const CommanderHooks &hooks)
{
    CommanderSlot &c = b.commanders[size_t(slot)];
    Unit &u = b.units[size_t(c.unit)];
    if (c.rearming) {
        if (u.dockedIn < 0) {
            c.rearming = false;
            return;
        }
        if (c.timer >= kLeaveTimer) {
            c.timer -= float(elapsed);
            return;
        }
        c.rearming = false;
        c.base = -1;
        u.dockedIn = -1;
        u.a = std::fmod(u.a + kTurnAround, 360.0f);
        const PilotDefinition *pilot = b.definitions->pilot(u.pilot);
        // The second draw is made only when this one comes out 0 and the pilot's list holds
        // another known type, so the battle's random sequence depends on both.
        if (pilot && b.random.below(kSwapChance) == 0) {
            std::vector<int> others;
            for (int type : pilot->units)
                if (type != u.type && b.definitions->unit(type))
                    others.push_back(type);
            if (!others.empty())
                replaceUnit(b, c.unit, others[size_t(b.random.below(int(others.size())))]);
        }
        return;
    }
    const UnitDefinition *own = typeOf(b, u);
    // A type with a capsule of its own is a full unit with no need to go home, and a route result
    // of 2 or more counts as still under way.
    if (!own || own->capsule >= 0 || u.dockedIn >= 0 || hooks.route(c.unit) >= 2)
        return;
    // Unlike the human's capsule, this one may use an unfinished base, and no distance is checked:
    // it docks wherever the nearest one lies.
    const int base = nearestBase(b, u.team, u.x, u.y, false);
    const PilotDefinition *pilot = b.definitions->pilot(u.pilot);
    if (base < 0 || !pilot)
        return;
    const int unit = replaceUnit(b, c.unit, int(pilot->startunit));
    if (unit < 0)
        return;
    b.units[size_t(unit)].ai = true;
    giveSkillUses(b, unit);
    dockIn(b, unit, base, hooks);
    c.base = base;
    c.timer = dockingTime(b, b.units[size_t(unit)]);
    c.rearming = true;
}

} // namespace

// Experience 500 over a basic 300 leaves 400.
float capsuleExperience(float exp, float basicexp)
{
    return basicexp + (exp - basicexp) / 2.0f;
}

// Climbs one step a call and spends no experience, so a pilot far ahead can be promoted again on
// the next turn. A pilot that upgrades to itself is at the top. Reaching the next pilot's basicexp
// exactly is enough.
bool promotePilot(Battle &b, int index, const CommanderHooks &hooks)
{
    Unit *u = b.unit(index);
    if (!u || !b.definitions)
        return false;
    const PilotDefinition *pilot = b.definitions->pilot(u->pilot);
    if (!pilot || pilot->upgradeto == u->pilot)
        return false;
    const PilotDefinition *next = b.definitions->pilot(pilot->upgradeto);
    if (!next || next->basicexp > u->exp)
        return false;
    const CVec3 at(u->x, u->y, u->z);
    hooks.effect(pilot->upgradegeffect, at);
    hooks.sound(pilot->upgradeaeffect, at);
    u->pilot = pilot->upgradeto;
    if (Team *t = teamOf(b, *u))
        ++t->promotions;
    return true;
}

int launchCapsule(Battle &b, int slot, const CommanderHooks &hooks)
{
    CommanderSlot &c = b.commanders[size_t(slot)];
    const Unit *wreck = b.unit(c.unit);
    const UnitDefinition *def = wreck ? typeOf(b, *wreck) : nullptr;
    // On −1 the slot keeps its wreck, so commanderTurns asks again next turn as long as that unit
    // exists.
    if (!def || def->capsule < 0)
        return -1;
    const Unit before = *wreck;
    const int capsule = b.createUnit(def->capsule, before.team, before.x, before.y, before.z, before.a);
    if (capsule < 0)
        return -1;
    const PilotDefinition *pilot = b.definitions->pilot(before.pilot);
    Unit &u = b.units[size_t(capsule)];
    u.pilot = before.pilot;
    u.points = before.points / 2.0f;
    u.exp = capsuleExperience(before.exp, pilot ? pilot->basicexp : 0.0f);
    // Must come before the slot takes the capsule: c.unit still names the wreck here, and the test
    // further down tells human from computer by the moved playerUnit.
    if (b.playerUnit == c.unit)
        b.playerUnit = capsule;
    c.unit = capsule;
    c.base = -1;
    c.rearming = false;
    if (Team *t = teamOf(b, u))
        ++t->capsules;
    if (b.playerUnit != capsule) {
        u.ai = true;
        // Drawn whether or not the hook is set, so a run without it uses the same random numbers.
        const int base = randomBase(b, u.team);
        if (base >= 0 && hooks.setDestination)
            hooks.setDestination(capsule, b.units[size_t(base)].x, b.units[size_t(base)].y);
    }
    return capsule;
}

void capsuleStep(Battle &b, int slot, int elapsed, const CommanderHooks &hooks)
{
    const CommanderSlot &c = b.commanders[size_t(slot)];
    const Unit *u = b.unit(c.unit);
    if (!u || !b.definitions)
        return;
    if (b.playerUnit == c.unit) {
        const UnitDefinition *def = typeOf(b, *u);
        if (def && def->capsule < 0)
            humanCapsuleStep(b, slot, hooks);
        return;
    }
    computerCapsuleStep(b, slot, elapsed, hooks);
}

void commanderTurns(Battle &b, int elapsed, const CommanderHooks &hooks)
{
    if (!b.definitions)
        return;
    for (int slot = 0; slot < Battle::kCommanderSlots; ++slot) {
        const CommanderSlot &c = b.commanders[size_t(slot)];
        if (!c.used || !b.unit(c.unit))
            continue;
        // A destroyed unit only escapes: it is neither promoted nor brought home.
        if (b.units[size_t(c.unit)].durability < 0.0f) {
            launchCapsule(b, slot, hooks);
            continue;
        }
        // Promotion goes first, so a capsule that docks this turn gets the start unit of its new
        // pilot.
        promotePilot(b, c.unit, hooks);
        capsuleStep(b, slot, elapsed, hooks);
    }
}

HangarOffer hangarOffer(const Battle &b, int index)
{
    HangarOffer offer;
    const Unit *u = b.unit(index);
    const UnitDefinition *def = u ? typeOf(b, *u) : nullptr;
    if (!def)
        return offer;
    offer.unit = index;
    offer.cost = def->pointmultiplier * def->durability * kDockingFactor;
    offer.caption = def->name + QStringLiteral("/6/[") + def->profile + QStringLiteral("]");
    offer.detail = def->detail;
    offer.stats = QStringLiteral("EXP:/8/%1/n//0/POINT:/8/%2").arg(int(u->exp)).arg(int(u->points));
    return offer;
}

RepairBill repairAtBase(Battle &b, int index)
{
    RepairBill bill;
    Unit *u = b.unit(index);
    const UnitDefinition *def = u ? typeOf(b, *u) : nullptr;
    if (!def)
        return bill;
    const float missing = std::max(0.0f, def->durability - u->durability);
    // Missing 600 at a pointmultiplier of 0.5 costs 300; a pilot with only 200 points pays them
    // all and gets 400 durability back.
    if (def->pointmultiplier > 0.0f) {
        // Points can be negative after friendly fire: such a pilot pays nothing and gets nothing.
        bill.paid = std::clamp(missing * def->pointmultiplier, 0.0f, std::max(0.0f, u->points));
        u->points -= bill.paid;
        u->durability += bill.paid / def->pointmultiplier;
    } else {
        // A type whose durability is worth nothing is mended for nothing.
        u->durability += missing;
    }
    for (PlugInstance &p : u->plugs) {
        const PlugDefinition *plug = p.mounted() ? b.definitions->plug(p.plug) : nullptr;
        if (!plug || plug->maxbulletcount == 0)
            continue;
        // The refill is not taken from the points; its worth only lengthens the wait. Fifteen
        // bullets worth 2 each add 30, and with 200 paid for durability the wait is 1150
        // milliseconds.
        const int refill = std::max(0, int(plug->maxbulletcount) - p.bullets);
        const BulletDefinition *bullet = b.definitions->bullet(p.bulletType);
        bill.ammunition += float(refill) * (bullet ? bullet->point : 0.0f);
        p.bullets = int(plug->maxbulletcount);
    }
    for (int i = 0; i < Unit::kSkillSlots; ++i)
        u->skillUses[size_t(i)] = def->skills[size_t(i)] >= 0 ? kCommanderSkillUses : 0;
    launchFollowers(b, index);
    bill.dockingTime = (bill.ammunition + bill.paid) * kRepairTimeFactor;
    return bill;
}

// Compares squared distances in the plane, leaving height out; on a tie the base visited first
// stays.
int nearestBase(const Battle &b, int team, float x, float y, bool finishedOnly)
{
    int best = -1;
    float bestDistance = 0.0f;
    b.forEachUnit([&](int i, const Unit &u) {
        if (u.team != team || !isBase(b, u, finishedOnly))
            return;
        const float d = (u.x - x) * (u.x - x) + (u.y - y) * (u.y - y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    });
    return best;
}

int randomBase(Battle &b, int team)
{
    const std::vector<int> bases = basesOf(b, team);
    // The empty test keeps the generator from being asked for a number below 0, and a team without
    // bases uses up no draw.
    return bases.empty() ? -1 : bases[size_t(b.random.below(int(bases.size())))];
}
