#pragma once

#include "math/CSpatialGrid.h"
#include "math/Random.h"
#include "sim/Bullet.h"
#include "sim/SkillAreas.h"
#include "sim/Team.h"
#include "sim/Unit.h"

#include <array>
#include <cstdint>

class AttributeRepository;

// The battle simulation's own state, apart from the window, the interface and the sound it
// reports to: the generator every simulated draw comes from, the simulation clock, the unit
// table, the four teams and the 24 commander slots. It is the same in the game and in the
// headless battle runner, so that a seed and the player's inputs reproduce a battle.
class Battle {
public:
    // Fixed tables of the battle.
    static constexpr int kUnitSlots = 512;
    static constexpr int kBulletSlots = 2048;
    static constexpr int kTeams = 4;
    static constexpr int kCommanderSlots = 24;
    // Milliseconds per simulation step: normally 7, up to 28 in slow motion.
    static constexpr int kNormalStepMilliseconds = 7;
    static constexpr int kSlowestStepMilliseconds = 28;

    explicit Battle(std::uint32_t seed);

    // The first free of the 512 unit slots, given a unit of `type` for `team` at rest at the
    // point, with pitch and bank 0 and its home there; its durability, plugs (with their
    // first bullet kind and full magazines) come from the definitions. −1 when the type is
    // not defined, the team may not field it or every slot is taken.
    int createUnit(int type, int team, float x, float y, float z, float yaw);
    // Frees a unit's slot at once; bullets it fired or homed on forget it.
    void removeUnit(int index);
    // Empties the unit and bullet tables, the teams, the commander slots and the skill areas.
    void clearTables();
    // The next free commander slot made `used` for `team` under `name`; −1 when all are used.
    int addCommander(int team, const QString &name);

    Unit *unit(int index)
    {
        return index >= 0 && index < kUnitSlots && units[size_t(index)].active ? &units[size_t(index)] : nullptr;
    }
    const Unit *unit(int index) const
    {
        return index >= 0 && index < kUnitSlots && units[size_t(index)].active ? &units[size_t(index)] : nullptr;
    }
    // Calls f(index, unit) for every active unit in index order.
    template <typename F>
    void forEachUnit(F &&f) const
    {
        for (int i = firstUnit; i >= 0; i = units[size_t(i)].next)
            f(i, units[size_t(i)]);
    }
    int unitCount() const;

    // A bullet of definition `type` fired by `source` at `target` (−1 none) from a point along
    // yaw and pitch (degrees), carrying the firing unit's velocity: its slot, or −1 when the
    // type is not defined or all 2048 slots are taken.
    int spawnBullet(int type, int source, int target, const CVec3 &position, float yaw, float pitch,
                    const CVec3 &carried);

    // Sizes both unit grids and the bullet grid to cover a map of the given extent (world units).
    void resizeGrids(float width, float height);

    // Everything the simulation draws at random, the map's asteroids and mist included.
    Random random;
    // The milliseconds per simulation step (the time divisor).
    int timeDivisor = kNormalStepMilliseconds;
    bool slowMotion = false;

    // The definitions units are made from; set by the world before a battle starts.
    const AttributeRepository *definitions = nullptr;
    std::array<Unit, kUnitSlots> units{};
    int firstUnit = -1; // head of the active units, in index order
    std::array<Team, kTeams> teams{};
    std::array<CommanderSlot, kCommanderSlots> commanders{};
    // The unit the human controls, −1 when there is none.
    int playerUnit = -1;
    // Milliseconds the computer commanders have run in this battle.
    double strategyClock = 0.0;
    // Rebuilt at the start of every tick from the units that are not destroyed and not docked:
    // the first for collisions and hits, the second for target and sight searches.
    static constexpr float kGridCellSize = 40.0f;
    CSpatialGrid contactGrid;
    CSpatialGrid searchGrid;
    // The bullets in flight, and the grid of those that other bullets can shoot down (rebuilt
    // with the unit grids).
    BulletTable bullets;
    CSpatialGrid bulletGrid;
    static_assert(kBulletSlots == BulletTable::kSlots);
    // The triggered skills that still last.
    SkillAreas skillAreas;

private:
    void link(int index);
    void unlink(int index);
};
