/*
 * Puts the commanders' units into the battle and later adds buildings or swaps units, creating
 * each one through the battle and then filling in its slot. Deployment picks a pilot for a used
 * commander slot, places the flagship and hands it to the same escort routine that can be run
 * again later for any leader. Units refer to one another by index: a commander slot to its
 * flagship, a follower to its captain, the battle to the player's unit. Replacing a unit therefore
 * has to redirect all three.
 */
#include "sim/Commanders.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The construction step adds the other three quarters over the build time: a building of
// durability 400 starts at 100 and gains 300 by the end.
constexpr float kBuildingStart = 0.25f;
constexpr double kPi = 3.1416;

const UnitDefinition *typeOf(const Battle &b, const Unit &u)
{
    return b.definitions ? b.definitions->unit(u.type) : nullptr;
}

// A unit of `type` at a whole-degree angle on a circle around (cx, cy), facing along that angle.
int placeOnCircle(Battle &b, int type, int team, float cx, float cy, float radius)
{
    // An angle of 90 with radius 23 gives about (cx, cy + 23) and a yaw of 90. The height is 0, so
    // a caller that needs another one sets it afterwards.
    const int angle = b.random.below(360);
    const double r = angle * kPi / 180.0;
    return b.createUnit(type, team, float(cx + radius * std::cos(r)), float(cy + radius * std::sin(r)), 0.0f,
                        float(angle));
}

// A commander's unit starts with five uses of each of its skills.
constexpr int kCommanderSkillUses = 5;

// Skill entries below zero count as empty and get no uses. The counts are overwritten, not added
// to, and a unit without a definition keeps what it has.
void giveSkillUses(Battle &b, int unit)
{
    Unit &u = b.units[size_t(unit)];
    const UnitDefinition *def = typeOf(b, u);
    for (int i = 0; def && i < Unit::kSkillSlots; ++i)
        u.skillUses[size_t(i)] = def->skills[size_t(i)] >= 0 ? kCommanderSkillUses : 0;
}

// Returns −1 and leaves the slot untouched when the pilot, its flagship type or the new unit is
// lacking; on success the slot and the unit's pilot are set here.
int placeFlagship(Battle &b, int slot, int pilotIndex, float cx, float cy)
{
    CommanderSlot &c = b.commanders[size_t(slot)];
    const PilotDefinition *pilot = b.definitions->pilot(pilotIndex);
    const Team &team = b.teams[size_t(c.team)];
    const RaceDefinition *race = b.definitions->race(team.race);
    if (!pilot)
        return -1;
    const UnitDefinition *flagship = b.definitions->unit(int(pilot->startunit));
    const UnitDefinition *base = race ? b.definitions->unit(race->buildings[0]) : nullptr;
    if (!flagship)
        return -1;
    // Leaves one base radius free between a base at the centre and the flagship: radii 10 and 3
    // give 23, which is 10 from edge to edge. Without a base definition only the flagship's own
    // radius remains.
    const float radius = 2.0f * (base ? base->radius : 0.0f) + flagship->radius;
    const int unit = placeOnCircle(b, int(pilot->startunit), c.team, cx, cy, radius);
    if (unit < 0)
        return -1;
    b.units[size_t(unit)].pilot = pilotIndex;
    giveSkillUses(b, unit);
    c.unit = unit;
    return unit;
}

} // namespace

void deployCommanders(Battle &b, int humanPilot, float fallbackX, float fallbackY)
{
    if (!b.definitions)
        return;
    auto centre = [&](int team, float *x, float *y) {
        const Team &t = b.teams[size_t(team)];
        *x = t.startPoint >= 0 ? t.startX : fallbackX;
        *y = t.startPoint >= 0 ? t.startY : fallbackY;
    };
    // The pilots each team has handed out, so that no pilot flies twice in one team.
    std::vector<std::vector<int>> taken(Battle::kTeams);
    for (int slot = 0; slot < Battle::kCommanderSlots; ++slot) {
        CommanderSlot &c = b.commanders[size_t(slot)];
        if (!c.used || c.team < 0 || c.team >= Battle::kTeams)
            continue;
        float cx = 0, cy = 0;
        centre(c.team, &cx, &cy);
        int pilot = -1;
        // Only slot 0 can be the human's. It is handled first, so its pilot is already taken when
        // the teammates draw theirs.
        const bool human = slot == 0 && humanPilot >= 0;
        if (human) {
            pilot = humanPilot;
        } else {
            const RaceDefinition *race = b.definitions->race(b.teams[size_t(c.team)].race);
            std::vector<int> free;
            for (int i = 0; race && i < race->pilotCount; ++i) {
                const int p = race->pilots[size_t(i)];
                if (std::find(taken[size_t(c.team)].begin(), taken[size_t(c.team)].end(), p)
                    == taken[size_t(c.team)].end())
                    free.push_back(p);
            }
            // An unknown race or a used-up pilot list leaves this slot without a flagship; the
            // remaining slots still get their turn.
            if (free.empty())
                continue;
            pilot = free[size_t(b.random.below(int(free.size())))];
        }
        taken[size_t(c.team)].push_back(pilot);
        const int unit = placeFlagship(b, slot, pilot, cx, cy);
        if (unit < 0)
            continue;
        // The player's unit has to be known before the escort is launched, because launchFollowers
        // compares it with the leader to decide whether the escorts draw random orders.
        if (human)
            b.playerUnit = unit;
        else
            b.units[size_t(unit)].ai = true;
        launchFollowers(b, unit);
    }
}

void launchFollowers(Battle &b, int index)
{
    Unit *leader = b.unit(index);
    if (!leader || !b.definitions)
        return;
    // Old followers go first, so a second call replaces the escort instead of doubling it. The
    // last test spares a leader that is its own captain.
    for (int i = 0; i < Battle::kUnitSlots; ++i)
        if (b.units[size_t(i)].active && b.units[size_t(i)].captain == index && i != index)
            b.removeUnit(i);
    const PilotDefinition *pilot = b.definitions->pilot(leader->pilot);
    const UnitDefinition *leaderType = typeOf(b, *leader);
    if (!pilot || !leaderType)
        return;
    const bool human = index == b.playerUnit;
    for (int type : pilot->soldiers) {
        const UnitDefinition *escort = b.definitions->unit(type);
        if (!escort)
            continue;
        // One leader radius stays free between the two: a leader of radius 4 and an escort of
        // radius 1 are 9 apart, 4 from edge to edge.
        const int u =
            placeOnCircle(b, type, leader->team, leader->x, leader->y, escort->radius + 2.0f * leaderType->radius);
        if (u < 0)
            continue;
        Unit &f = b.units[size_t(u)];
        // The escort was created at height 0 and has to be lifted to its leader.
        f.z = b.units[size_t(index)].z;
        f.captain = index;
        f.ai = true;
        // Escorts of a computer leader draw an order from 0 to 5; the human's keep the one they
        // were created with.
        if (!human)
            f.order = b.random.below(6);
    }
}

int buildUnit(Battle &b, int type, int team, float x, float y, float z, float yaw)
{
    const UnitDefinition *def = b.definitions ? b.definitions->unit(type) : nullptr;
    if (!def || team < 0 || team >= Battle::kTeams)
        return -1;
    Team &t = b.teams[size_t(team)];
    if (t.buildCooldown > 0.0f || def->resource > t.resources)
        return -1;
    bool blocked = false;
    b.contactGrid.forEachInRange(x, y, b.contactGrid.cellSize, [&](int other) {
        const Unit &o = b.units[size_t(other)];
        const UnitDefinition *od = typeOf(b, o);
        if (!o.active || !od)
            return;
        const float dx = o.x - x, dy = o.y - y, dz = o.z - z;
        // Touching is allowed, overlapping is not: radii 10 and 4 block at a distance of 13.9 but
        // not at 14.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < od->radius + def->radius)
            blocked = true;
    });
    if (blocked)
        return -1;
    const int u = b.createUnit(type, team, x, y, z, yaw);
    if (u < 0)
        return -1;
    Unit &unit = b.units[size_t(u)];
    // The unit exists from here on, so only now are cooldown and cost charged; each refusal above
    // leaves the team as it was.
    unit.durability = def->durability * kBuildingStart;
    unit.buildTimeLeft = def->buildtime;
    unit.ai = true;
    t.buildCooldown = def->builddelay;
    t.resources -= def->resource;
    ++t.built;
    return u;
}

int replaceUnit(Battle &b, int index, int type)
{
    Unit *old = b.unit(index);
    if (!old || old->type == type)
        return -1;
    // A full copy, so that the values carried over do not depend on what happens to the old slot
    // while the new unit is created.
    const Unit before = *old;
    const int u = b.createUnit(type, before.team, before.x, before.y, before.z, before.a);
    if (u < 0)
        return -1;
    Unit &n = b.units[size_t(u)];
    n.pilot = before.pilot;
    n.exp = before.exp;
    n.points = before.points;
    n.dockedIn = before.dockedIn;
    n.ai = before.ai;
    n.captain = before.captain;
    // The commander's slot has to follow to the new index. The new type may have other skills, so
    // their uses are dealt out afresh.
    for (CommanderSlot &c : b.commanders)
        if (c.used && c.unit == index) {
            c.unit = u;
            giveSkillUses(b, u);
        }
    if (b.playerUnit == index)
        b.playerUnit = u;
    // Followers stay with their leader under its new type.
    for (Unit &f : b.units)
        if (f.active && f.captain == index)
            f.captain = u;
    // The old unit leaves with the next sweep, as a destroyed unit does.
    b.units[size_t(index)].durability = -1.0f;
    // Otherwise the outgoing unit would still count as a follower of its captain, next to its
    // replacement.
    b.units[size_t(index)].captain = -1;
    b.units[size_t(index)].retired = true;
    return u;
}
