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

// What the pass reads of every unit it looks at, packed: an observer looks at hundreds of
// units, and their places and grades sit far apart in the unit table. The contact step moves
// the unit it steps between two observers, so the pass tells the board (`moved`).
struct SightBoard {
    struct Place {
        float x = 0, y = 0, z = 0;
        float hidden = 1; // 1 + the gap channel under the unit, 1 off the map
    };
    std::array<Place, 512> place{};
    std::array<std::array<int, 4>, 512> seen{}; // the units' grades, kept equal to theirs
    void read(const Battle &battle, const SightTerrain &terrain);
    void moved(const Battle &battle, int index);
};
void gradeSight(Battle &battle, int observer, const SightTerrain &terrain, SightBoard &board, bool allInSight);
