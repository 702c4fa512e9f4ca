#pragma once

#include <array>

class Battle;
class GameMap;

// What every team sees of every unit, graded 0 (unseen), 1 (faint radar contact), 2 (radar
// contact) and 3 (in sight). The grades are cleared by the tick's sweep; each observer then
// raises its team's grade of every unit within twice its sight range. The gap channel of the
// terrain hides: a unit in a gap is harder to pick out and an observer in one sees less far.
// `allInSight` grades everything within reach 3 (the exit confirmation is open).
void gradeSight(Battle &battle, int observer, const GameMap *map, bool allInSight);

// The terrain under every unit, read once per tick for the whole pass instead of once per
// pair of observer and unit.
struct SightTerrain {
    std::array<float, 512> gap{};   // the gap channel under the unit
    std::array<bool, 512> inside{}; // the unit is over the map
    void read(const Battle &battle, const GameMap *map);
};
void gradeSight(Battle &battle, int observer, const SightTerrain &terrain, bool allInSight);
