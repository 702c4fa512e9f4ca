/*
 * Picks targets for computer-controlled units. All three searches run through one routine, which
 * filters the candidates of the battle's search grid by kind, scores them and writes the winner
 * into the searcher. The public functions chain from the narrow question to the wide one:
 * retaliation falls back on the nearest enemy, which for a covering unit tries the leader's
 * attackers first.
 */
#include "sim/TargetSearch.h"

#include "data/AttributeRepository.h"
#include "sim/Alliance.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "sim/Orders.h"

#include <cmath>
#include <cstdlib>

namespace {

// Who else counts besides the common rules.
enum class Kind {
    Enemy,
    AttacksCaptain,
    AttacksMe
};

int search(Battle &battle, int index, Kind kind)
{
    Unit *u = battle.unit(index);
    const UnitDefinition *ud = u ? unitDefinition(battle, *u) : nullptr;
    // The team indexes each candidate's sight array below, so one out of range must leave here.
    if (!ud || u->team < 0 || u->team >= Battle::kTeams)
        return -1;
    // Cleared before the outcome is known: a search that finds nothing keeps the old target but
    // loses the aimed plug.
    u->aimedPlug = -1;
    const PilotDefinition *pilot = battle.definitions->pilot(u->pilot);
    const float reach = 2.0f * (ud->sightrange + (pilot ? pilot->sightrangeadder : 0.0f));
    const int team = u->team, type = int(ud->type), captain = u->captain;
    const float x = u->x, y = u->y, z = u->z;
    const int found = battle.searchGrid.nearest(
        x, y, reach,
        [&](int c) {
            const Unit *o = battle.unit(c);
            const UnitDefinition *od = o ? unitDefinition(battle, *o) : nullptr;
            if (!od || c == index || o->dockedIn >= 0 || od->fake || o->team == team || o->sight[size_t(team)] == 0)
                return false;
            switch (kind) {
            case Kind::Enemy: return !friendlyTeams(battle, team, o->team);
            case Kind::AttacksCaptain:
                // Without the check on captain, a unit with no leader (−1) would match every enemy
                // that has no target (also −1).
                return captain >= 0 && o->target == captain && !friendlyTeams(battle, team, o->team);
            case Kind::AttacksMe: return o->target == index;
            }
            return false;
        },
        [&](int c) {
            const Unit &o = battle.units[size_t(c)];
            const UnitDefinition *od = unitDefinition(battle, o);
            const float dx = o.x - x, dy = o.y - y, dz = o.z - z;
            // The same class at distance 300 scores 300; two classes apart at 120 scores 3 * 120 =
            // 360 and loses.
            return float(std::abs(type - int(od->type)) + 1) * std::sqrt(dx * dx + dy * dy + dz * dz);
        });
    if (found >= 0)
        u->target = found;
    return found;
}

} // namespace

int coverTarget(Battle &battle, int unit)
{
    return search(battle, unit, Kind::AttacksCaptain);
}

int nearestEnemy(Battle &battle, int unit)
{
    const Unit *u = battle.unit(unit);
    if (u && u->order == OrderCover) {
        const int found = coverTarget(battle, unit);
        if (found >= 0)
            return found;
    }
    return search(battle, unit, Kind::Enemy);
}

int retaliateTarget(Battle &battle, int unit)
{
    const Unit *u = battle.unit(unit);
    // Leaves before any search, so an assisting unit keeps both its target and its aimed plug.
    if (!u || u->order == OrderAssist)
        return -1;
    const int found = search(battle, unit, Kind::AttacksMe);
    return found >= 0 ? found : nearestEnemy(battle, unit);
}
