#pragma once

class Battle;

// The standing orders a leader gives its followers.
enum StandingOrder {
    OrderFree = 0,    // act on its own
    OrderAssist = 1,  // attack the leader's target
    OrderCover = 2,   // attack whoever attacks the leader
    OrderAssault = 3, // always take the leader's target
    OrderHold = 4,    // stay where the order was given
    OrderFollow = 5,  // stay in travel mode beside the leader
};

// Who else hears an order: only the unit, the followers of the same leader and type, or all
// of the leader's followers.
enum class OrderScope {
    Unit,
    SameType,
    AllFollowers
};

// Gives the unit a standing order: refused (false) when it has no leader, its leader is gone or
// is the unit itself. The target is cleared; a hold order fixes home at the unit's place. The
// scope passes the same order to the unit's team mates under the same leader.
bool setOrder(Battle &battle, int unit, int order, OrderScope scope);

// Docks the unit in the building, or undocks it with building −1. Docking needs a building
// (`buildingtype` not 0) that is finished and within 2 × its radius + the unit's radius across
// the ground; a docked unit is not moved, drawn or entered in the grids.
bool dock(Battle &battle, int unit, int building);
