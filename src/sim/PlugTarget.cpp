#include "sim/PlugTarget.h"

#include "data/AttributeRepository.h"
#include "sim/Alliance.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "sim/PlugAim.h"

#include <cmath>
#include <cstdlib>

namespace {

// The grid's own starting score: a candidate must score below it to count.
constexpr float kNoScore = 99999.9f;

} // namespace

int plugTarget(Battle &battle, int unit, int slot, const CombatHooks &hooks)
{
    UnitAim aim(battle, unit, hooks);
    return plugTarget(battle, unit, slot, hooks, aim);
}

int plugTarget(Battle &battle, int unit, int slot, const CombatHooks &, UnitAim &aim)
{
    const Unit *u = battle.unit(unit);
    const UnitDefinition *ud = u ? unitDefinition(battle, *u) : nullptr;
    if (!ud || slot < 0 || slot >= Unit::kPlugSlots || u->team < 0 || u->team >= Battle::kTeams)
        return -1;
    const PilotDefinition *pilot = battle.definitions->pilot(u->pilot);
    const float reach = 2.0f * (ud->sightrange + (pilot ? pilot->sightrangeadder : 0.0f));
    const int team = u->team;
    const float x = u->x, y = u->y, z = u->z;
    const int type = int(ud->type);

    int best = -1;
    float bestScore = kNoScore;
    battle.searchGrid.forEachInRange(x, y, reach, [&](int candidate) {
        const Unit *c = battle.unit(candidate);
        const UnitDefinition *cd = c ? unitDefinition(battle, *c) : nullptr;
        if (!cd || candidate == unit || c->dockedIn >= 0 || cd->fake || friendlyTeams(battle, team, c->team)
            || c->sight[size_t(team)] == 0)
            return;
        const float dx = c->x - x, dy = c->y - y, dz = c->z - z;
        const float score = float(std::abs(type - int(cd->type)) + 1) * std::sqrt(dx * dx + dy * dy + dz * dz);
        // Only a candidate that would beat the best so far is aimed at, so that the turret is
        // not turned towards every unit around.
        if (score < bestScore && aim.aimLead(slot, candidate)) {
            bestScore = score;
            best = candidate;
        }
    });
    if (best >= 0)
        battle.units[size_t(unit)].plugs[size_t(slot)].ownTarget = best;
    return best;
}
