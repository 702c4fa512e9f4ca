#pragma once

#include <array>
#include <vector>

class Battle;
class GameMap;
struct UnitDefinition;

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

// What the pass reads of every unit it looks at, packed and in the search grid's order, cell
// after cell: an observer looks at hundreds of units, and walking the grid's lists to their
// places and grades far apart in the unit table cost more than grading them. The contact step
// moves the unit it steps between two observers, so the pass tells the board (`moved`).
struct SightBoard {
    static constexpr int kEntries = 512;
    // Room after the last entry: the pass reads up to eight entries at a time.
    static constexpr int kRoom = kEntries + 8;
    std::vector<int> start; // per cell of the grid, its first entry; the end after the last cell
    std::array<int, kRoom> unit{};
    std::array<float, kRoom> x{}, y{}, z{};
    std::array<float, kRoom> hidden{};                      // 1 + the gap channel under the unit, 1 off the map
    std::array<float, kRoom> stealth{};                     // the antiradar of the unit's type with its pilot's
    std::array<int, kRoom> defined{};                       // −1 when the unit's type is defined, else 0
    std::array<const UnitDefinition *, kRoom> definition{}; // the unit's type, nullptr when undefined
    std::array<std::array<int, kRoom>, 4> seen{};           // per team, kept equal to the units' grades
    std::array<int, kEntries> entryOf{};                    // per unit slot, −1 outside the grid
    void read(const Battle &battle, const SightTerrain &terrain);
    void moved(const Battle &battle, int index);
};
void gradeSight(Battle &battle, int observer, const SightTerrain &terrain, SightBoard &board, bool allInSight);
