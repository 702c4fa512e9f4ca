/*
 * Gives units standing orders and docks them in buildings. Both entry points check before they
 * write, so a false return leaves every unit as it was.
 */
#include "sim/Orders.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"

#include <cmath>

namespace {

void giveOrder(Unit &u, int order)
{
    u.order = order;
    u.target = -1;
    if (order == OrderHold) {
        // Each receiver keeps its own position as home, not the leader's; other orders leave the
        // previous home in place.
        u.homeX = u.x;
        u.homeY = u.y;
    }
}

} // namespace

bool setOrder(Battle &battle, int index, int order, OrderScope scope)
{
    Unit *u = battle.unit(index);
    if (!u || u->captain < 0 || u->captain == index || !battle.unit(u->captain))
        return false;
    giveOrder(*u, order);
    if (scope == OrderScope::Unit)
        return true;
    const int captain = u->captain, team = u->team, type = u->type;
    for (int i = battle.firstUnit; i >= 0; i = battle.units[size_t(i)].next) {
        Unit &o = battle.units[size_t(i)];
        if (i == index || o.team != team || o.captain != captain)
            continue;
        if (scope == OrderScope::SameType && o.type != type)
            continue;
        giveOrder(o, order);
    }
    // Also true when no team mate matched the scope.
    return true;
}

bool dock(Battle &battle, int index, int building)
{
    Unit *u = battle.unit(index);
    if (!u)
        return false;
    // Undocking comes before the building checks, so it works even if the building is gone.
    if (building < 0) {
        u->dockedIn = -1;
        return true;
    }
    const Unit *b = battle.unit(building);
    const UnitDefinition *bd = b ? unitDefinition(battle, *b) : nullptr;
    const UnitDefinition *ud = unitDefinition(battle, *u);
    if (!bd || !ud || building == index || bd->buildingtype == 0 || !b->finished())
        return false;
    // Radii of 10 for the building and 3 for the unit give 23; a distance of exactly 23 still
    // docks, and height is ignored.
    const float reach = 2.0f * bd->radius + ud->radius;
    if (std::hypot(b->x - u->x, b->y - u->y) > reach)
        return false;
    u->dockedIn = building;
    return true;
}
