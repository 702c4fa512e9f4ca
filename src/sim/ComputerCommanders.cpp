#include "sim/ComputerCommanders.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Alliance.h"
#include "sim/Battle.h"
#include "sim/Commanders.h"
#include "sim/Difficulty.h"
#include "sim/MotionConstants.h"
#include "sim/Orders.h"
#include "sim/Route.h"
#include "sim/StrengthRatio.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kDecisionDelay = 2000;  // milliseconds, drawn below this
constexpr int kSavingDelay = 10000;   // the builder waits at least this while it saves up
constexpr int kSavingSpread = 5000;   // … and up to this much longer
constexpr float kAffordRepair = 0.7f; // durability it must be able to pay back to
// A flagship that stopped short of docking aims this far into the docking reach.
constexpr float kWellWithinReach = 0.75f;
constexpr int kBases = 0;  // index of `buildingtype` 1 in the team's lists
constexpr int kTowers = 3; // index of `buildingtype` 4
constexpr int kTravel = 0;

// What one decision works on, gathered by commanderDecision after its checks. The references point
// into the battle, so writes through them take effect at once, and the bundle is not kept beyond
// the decision.
struct Context {
    Battle &battle;
    const GameMap *map;
    CommanderSlot &slot;
    int slotIndex;
    int index;
    Unit &flagship;
    const UnitDefinition &definition;
    Team &team;
};

const std::vector<int> &bases(const Team &t)
{
    return t.buildings[size_t(kBases)];
}

// A base and a tower together mark the turn from spreading out to attacking; building, moving and
// roaming all branch on it.
bool holdsGround(const Team &t)
{
    return !bases(t).empty() && !t.buildings[size_t(kTowers)].empty();
}

void headFor(Context &c, float x, float y)
{
    c.flagship.mode = kTravel;
    setDestination(c.battle, c.map, c.index, x, y);
}

// Returns −1 for a team without bases and draws no random number then.
int randomBase(Context &c)
{
    const std::vector<int> &list = bases(c.team);
    return list.empty() ? -1 : list[size_t(c.battle.random.below(int(list.size())))];
}

// When the index yields no unit, neither the destination nor the retaliate flag changes.
void headForBase(Context &c, int base, bool retaliate)
{
    if (const Unit *b = c.battle.unit(base)) {
        headFor(c, b->x, b->y);
        c.flagship.retaliate = retaliate;
    }
}

const DifficultyRules &rules(const Context &c)
{
    return difficultyRules(c.team.difficulty);
}

// The same draw at every level, so that a level changes only how long the wait is.
float scaledDelay(const Context &c, float delay)
{
    const float scale = rules(c).decisionDelay;
    return scale == 1.0f ? delay : delay * scale;
}

float nextDelay(Context &c)
{
    return scaledDelay(c, float(c.battle.random.below(kDecisionDelay)));
}

// Whether what the flagship still has and its points cover most of it, as a repair needs.
bool canPayRepair(const Unit &f, const UnitDefinition &d)
{
    // Points are converted to durability by the multiplier. With a full durability of 1000, 400
    // left and a multiplier of 2, 700 points give 400 + 350 = 750, which passes the 700 needed;
    // 500 points give 650 and fail. The lower bound keeps a multiplier of zero from dividing by
    // zero.
    return f.durability + f.points / std::max(d.pointmultiplier, 0.0001f) >= kAffordRepair * d.durability;
}

// A way that ended outside docking reach would leave the flagship waiting there, hurt, for the
// rest of the battle: its arrival radius can be wider than the reach, and a way it could not fly
// is given up where it stopped. Close by, it flies straight at a point beyond the base's centre,
// so that it arrives well within reach; farther off it chooses its base again and heads there.
void approachBase(Context &c)
{
    Unit &f = c.flagship;
    const Unit *b = c.battle.unit(c.slot.base);
    const UnitDefinition *bd = b ? unitDefinition(c.battle, *b) : nullptr;
    if (!bd)
        return;
    const float reach = 2.0f * bd->radius + c.definition.radius;
    const float arrival = arrivalRadius(c.battle, f);
    const float dx = b->x - f.x, dy = b->y - f.y;
    const float distance = std::hypot(dx, dy);
    if (distance > arrival + reach) {
        c.slot.base = randomBase(c);
        headForBase(c, c.slot.base, false);
        return;
    }
    const float beyond = std::max(0.0f, arrival - kWellWithinReach * reach) / std::max(distance, 0.001f);
    f.mode = kTravel;
    f.homeX = b->x + dx * beyond;
    f.homeY = b->y + dy * beyond;
    f.route[0] = -1;
    f.routeLength = 1;
}

// Returns the wait before the next decision.
float repair(Context &c, const StrategyHooks &hooks)
{
    Unit &f = c.flagship;
    if (c.slot.base >= 0) {
        const Unit *b = c.battle.unit(c.slot.base);
        const UnitDefinition *bd = b ? unitDefinition(c.battle, *b) : nullptr;
        if (!bd || bd->buildingtype != 1 || b->team != f.team)
            c.slot.base = -1;
    }
    if (c.slot.base < 0) {
        if (canPayRepair(f, c.definition)) {
            c.slot.base = randomBase(c);
            headForBase(c, c.slot.base, false);
        }
        return nextDelay(c);
    }
    f.mode = kTravel;
    if (f.dockedIn >= 0) {
        dock(c.battle, c.index, -1);
        f.retaliate = true;
        c.slot.base = -1;
    } else if (f.routeLength == 0) {
        if (!dock(c.battle, c.index, c.slot.base)) {
            approachBase(c);
            return nextDelay(c);
        }
        ++c.team.repairs;
        if (hooks.repairDocked)
            return hooks.repairDocked(c.slotIndex, c.index, c.slot.base);
    }
    return nextDelay(c);
}

// The builder's next place to build at: anywhere once the team holds ground, else a way-point
// away from home, leaning towards the well connected ones.
void moveToNewSpot(Context &c)
{
    if (!c.map || c.map->wayPoints.empty())
        return;
    const std::vector<WayPoint> &points = c.map->wayPoints;
    if (holdsGround(c.team)) {
        const WayPoint &w = points[size_t(c.battle.random.below(int(points.size())))];
        headFor(c, w.x, w.y);
        return;
    }
    // The spot looked for lies near the average of the start point, the flagship and the far
    // corner of the map. With a start at x = 0, the flagship at 300 and a map 900 wide, that is x
    // = 400.
    const float farX = float(c.map->columns) * c.map->cellSize, farY = float(c.map->rows) * c.map->cellSize;
    const float fromX = (c.team.startX + c.flagship.x + farX) / 3.0f;
    const float fromY = (c.team.startY + c.flagship.y + farY) / 3.0f;
    int best = -1;
    float bestScore = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        if (int(i) == c.team.startPoint)
            continue;
        const int links = int(points[i].neighbours.size());
        // The lowest score wins, and links can shrink it. At a distance of 600 a way-point with
        // one link always draws 0 and keeps 600, while one with three links draws 0 to 8 and may
        // come down to about 67.
        const int r = c.battle.random.below(links * links);
        const float score = std::hypot(points[i].x - fromX, points[i].y - fromY) / float(r + 1);
        if (best < 0 || score < bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    if (best >= 0)
        headFor(c, points[size_t(best)].x, points[size_t(best)].y);
}

// Among the units of a random hostile team with bases, the one where the own team is locally
// strongest becomes the team's strategic target.
void chooseStrategicTarget(Context &c)
{
    if (c.battle.strategyClock < double(rules(c).holdBack) * 1000.0)
        return;
    std::vector<int> hostile;
    for (int t = 0; t < Battle::kTeams; ++t)
        if (c.battle.teams[size_t(t)].exists && !friendlyTeams(c.battle, c.flagship.team, t)
            && !bases(c.battle.teams[size_t(t)]).empty())
            hostile.push_back(t);
    if (hostile.empty())
        return;
    const int enemy = hostile[size_t(c.battle.random.below(int(hostile.size())))];
    int best = -1;
    float bestRatio = 0.0f;
    c.battle.forEachUnit([&](int i, const Unit &u) {
        if (u.team != enemy)
            return;
        const float r = localStrengthRatio(c.battle, c.flagship.team, enemy, u.x, u.y);
        if (best < 0 || r > bestRatio) {
            best = i;
            bestRatio = r;
        }
    });
    if (best < 0)
        return;
    c.team.strategicUnit = best;
    c.team.strategicX = c.battle.units[size_t(best)].x;
    c.team.strategicY = c.battle.units[size_t(best)].y;
}

float build(Context &c)
{
    const RaceDefinition *race = c.battle.definitions->race(c.team.race);
    if (c.team.buildIndex < 0 || c.team.buildIndex >= RaceDefinition::BuildingCapacity)
        c.team.buildIndex = 0;
    const int type = race ? race->buildings[size_t(c.team.buildIndex)] : -1;
    const UnitDefinition *td = c.battle.definitions->unit(type);
    if (!td) {
        // An empty place in the list: start over.
        c.team.buildIndex = c.battle.random.below(2);
        return nextDelay(c);
    }
    if (c.team.resources >= td->resource) {
        // Harder lines do not wait for want of money to find the next target once one fell.
        if (rules(c).freshTarget && c.team.strategicUnit < 0 && holdsGround(c.team))
            chooseStrategicTarget(c);
        if (c.team.builderMoves) {
            moveToNewSpot(c);
            c.team.builderMoves = false;
        } else if (c.flagship.routeLength == 0) {
            const Unit &f = c.flagship;
            const float distance = c.definition.radius + td->radius + 1.0f;
            const CVec3 ahead = forwardVector(f.a, 0.0f);
            const int built =
                buildUnit(c.battle, type, f.team, f.x + ahead.x * distance, f.y + ahead.y * distance, f.z, f.a);
            if (built < 0)
                c.team.builderMoves = true;
            else
                c.team.buildIndex = c.battle.random.below(2);
        }
        return nextDelay(c);
    }
    c.team.builderMoves = true;
    if (holdsGround(c.team))
        chooseStrategicTarget(c);
    return scaledDelay(c, float(kSavingDelay + c.battle.random.below(kSavingSpread)));
}

// The nearest own building of the list that is under attack and badly hurt.
int buildingInNeed(Context &c, const std::vector<int> &list)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int i : list) {
        const Unit *b = c.battle.unit(i);
        const UnitDefinition *bd = b ? unitDefinition(c.battle, *b) : nullptr;
        // Both signs are needed: damage above the type's threshold and less than half the
        // durability left, so below 400 for a building of 800. List entries without a unit or
        // definition are passed over.
        if (!bd || b->damage <= bd->damagethreshold || b->durability >= bd->durability / 2.0f)
            continue;
        const float d = std::hypot(b->x - c.flagship.x, b->y - c.flagship.y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

float roam(Context &c)
{
    Unit &f = c.flagship;
    const int type = int(c.definition.type);
    if (holdsGround(c.team)) {
        const int need = buildingInNeed(c, c.team.buildings[size_t(type > 1 ? kBases : kTowers)]);
        if (const Unit *b = c.battle.unit(need)) {
            headFor(c, b->x, b->y);
            f.captain = need;
            f.order = OrderCover;
            return nextDelay(c);
        }
        f.captain = -1;
        headFor(c, c.team.strategicX, c.team.strategicY);
        const Unit *t = c.battle.unit(c.team.strategicUnit);
        if (f.routeLength == 0 && t && !friendlyTeams(c.battle, f.team, t->team))
            f.target = c.team.strategicUnit;
        return nextDelay(c);
    }
    if (type <= 1) {
        const bool hurt = f.damage > c.definition.damagethreshold;
        const bool outgunned = c.battle.unit(f.target) && unitStrengthRatio(c.battle, f.target, c.index) > 1.0f;
        if ((hurt || outgunned) && !bases(c.team).empty()) {
            headForBase(c, randomBase(c), false);
        } else {
            f.retaliate = true;
            if (f.routeLength == 0 && c.map && !c.map->startPoints.empty()) {
                const std::vector<unsigned> &starts = c.map->startPoints;
                const unsigned w = starts[size_t(c.battle.random.below(int(starts.size())))];
                if (w < c.map->wayPoints.size())
                    headFor(c, c.map->wayPoints[w].x, c.map->wayPoints[w].y);
            }
        }
    } else if (c.definition.buildingtype == 0 && bases(c.team).size() > 1) {
        f.retaliate = true;
        if (f.routeLength == 0)
            headForBase(c, randomBase(c), true);
    }
    return nextDelay(c);
}

bool isCapsule(const Battle &battle, const Unit &u)
{
    const RaceDefinition *race = battle.definitions->race(battle.teams[size_t(u.team)].race);
    return race && u.type == int(race->capsule);
}

} // namespace

void commanderDecision(Battle &battle, const GameMap *map, int slotIndex, const StrategyHooks &hooks)
{
    if (slotIndex < 0 || slotIndex >= Battle::kCommanderSlots || !battle.definitions)
        return;
    CommanderSlot &slot = battle.commanders[size_t(slotIndex)];
    Unit *f = battle.unit(slot.unit);
    const UnitDefinition *d = f ? unitDefinition(battle, *f) : nullptr;
    if (!slot.used || !d || f->team < 0 || f->team >= Battle::kTeams)
        return;
    Context c{battle, map, slot, slotIndex, slot.unit, *f, *d, battle.teams[size_t(f->team)]};
    // A hurt flagship that cannot pay for its repair, or whose team has no base left to repair
    // it, goes on with its work unless it has a base chosen: waiting for a repair it can never
    // have would leave it idle for the rest of the battle.
    const float repairBelow = rules(c).repairBelow;
    const bool canRepair = canPayRepair(*f, *d) && !bases(c.team).empty();
    const bool hurt =
        d->buildingtype == 0 && f->durability < d->durability * repairBelow && (slot.base >= 0 || canRepair);
    const bool repairing = f->dockedIn >= 0 || hurt;
    if (!repairing && slot.base >= 0) {
        // A repair given up on the way (a skill mended the flagship) leaves no base chosen and
        // retaliation on, as docking would have: a base still chosen would have the next repair
        // wait at the end of whatever way the flagship is on instead of heading there.
        slot.base = -1;
        f->retaliate = true;
    }
    if (repairing)
        slot.timer = repair(c, hooks);
    else if (c.team.builderSlot == slotIndex)
        slot.timer = build(c);
    else
        slot.timer = roam(c);
}

// A builder whose flagship is still there keeps the job. Otherwise the lowest used slot of the
// team with a flagship takes over, which also gives a team without a builder its first one. If no
// slot qualifies, the old entry stays.
void passOnBuilders(Battle &battle)
{
    for (int t = 0; t < Battle::kTeams; ++t) {
        Team &team = battle.teams[size_t(t)];
        const int current = team.builderSlot;
        if (current >= 0 && current < Battle::kCommanderSlots && battle.unit(battle.commanders[size_t(current)].unit))
            continue;
        for (int s = 0; s < Battle::kCommanderSlots; ++s) {
            const CommanderSlot &slot = battle.commanders[size_t(s)];
            if (slot.used && slot.team == t && battle.unit(slot.unit)) {
                team.builderSlot = s;
                break;
            }
        }
    }
}

void computerCommanders(Battle &battle, const GameMap *map, float elapsed, const StrategyHooks &hooks)
{
    if (!battle.definitions)
        return;
    battle.strategyClock += double(elapsed);
    passOnBuilders(battle);
    for (int s = 0; s < Battle::kCommanderSlots; ++s) {
        CommanderSlot &slot = battle.commanders[size_t(s)];
        const Unit *f = battle.unit(slot.unit);
        // The human's flagship is the human's; in a battle nobody plays it is flown like the rest.
        // A flagship back from its capsule waits in the base on the capsule's turn, which lets it
        // out turned round: deciding for it now would undock it early as if it were repaired.
        if (!slot.used || !f || !f->ai || isCapsule(battle, *f) || slot.rearming)
            continue;
        slot.timer -= elapsed;
        if (slot.timer <= 0.0f)
            commanderDecision(battle, map, s, hooks);
    }
}
