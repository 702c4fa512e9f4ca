/*
 * Raises one team's sight grades for the units around one observer, by distance first and by radar
 * against stealth beyond that. SightTerrain holds the gap value under each unit, indexed by unit
 * slot, and has to be read before the grading that uses it.
 */
#include "sim/Sight.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <cmath>

namespace {

// The gap channel under a point, or nothing outside the map.
float gapAt(const GameMap *map, float x, float y, bool *inside)
{
    *inside = false;
    if (!map || x < 0.0f || y < 0.0f || x >= float(map->columns) * map->cellSize
        || y >= float(map->rows) * map->cellSize)
        return 0.0f;
    const auto cell = map->cellUnder(x, y);
    if (!cell)
        return 0.0f;
    *inside = true;
    return (*cell)[1];
}

} // namespace

void SightTerrain::read(const Battle &b, const GameMap *map)
{
    b.forEachUnit([&](int i, const Unit &u) {
        bool in = false;
        gap[size_t(i)] = gapAt(map, u.x, u.y, &in);
        inside[size_t(i)] = in;
    });
}

// Reads the terrain under all units on every call, so a pass over many observers should share one
// SightTerrain through the other overload.
void gradeSight(Battle &b, int observer, const GameMap *map, bool allInSight)
{
    SightTerrain terrain;
    terrain.read(b, map);
    gradeSight(b, observer, terrain, allInSight);
}

void gradeSight(Battle &b, int observer, const SightTerrain &terrain, bool allInSight)
{
    const Unit *o = b.unit(observer);
    if (!o || !b.definitions || o->dockedIn >= 0 || !o->finished())
        return;
    const UnitDefinition *od = b.definitions->unit(o->type);
    if (!od)
        return;
    const PilotDefinition *op = b.definitions->pilot(o->pilot);
    const float sight = od->sightrange + (op ? op->sightrangeadder : 0.0f);
    const float radar = od->radar + (op ? op->radaradder : 0.0f);
    const float cO = terrain.inside[size_t(observer)] ? 1.0f - terrain.gap[size_t(observer)] : 1.0f;
    const int team = o->team;
    if (team < 0 || team >= Battle::kTeams)
        return;
    const float reach = 2.0f * cO * sight;
    // The search uses the full range, not the one shortened by the observer's gap, because
    // allInSight grades everything found here 3.
    b.searchGrid.forEachInRange(o->x, o->y, 2.0f * sight, [&](int v) {
        Unit &target = b.units[size_t(v)];
        int &value = target.sight[size_t(team)];
        if (value == 3 || !target.active)
            return;
        const float cV = terrain.inside[size_t(v)] ? 1.0f + terrain.gap[size_t(v)] : 1.0f;
        const float dx = target.x - o->x, dy = target.y - o->y, dz = target.z - o->z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz) * cV;
        int grade = 0;
        if (d <= cO * sight || allInSight) {
            grade = 3;
        } else if (d <= reach && sight > 0.0f) {
            const UnitDefinition *vd = b.definitions->unit(target.type);
            if (!vd)
                return;
            const PilotDefinition *vp = b.definitions->pilot(target.pilot);
            const float stealth = (vd->antiradar + (vp ? vp->antiradaradder : 0.0f)) * cV;
            // Radar fades to nothing at twice the sight range. With sight 100, radar 10 and
            // observer gap 0.2, a target 90 away in gap 0.25 counts as 112.5 away: q is 0.8 ×
            // 0.875 × 10 = 7. Antiradar 4 becomes stealth 5, so the grade is 1; grade 2 needs more
            // than 10.
            const float q = cO * (2.0f - d / sight) * radar;
            grade = q > 2.0f * stealth ? 2 : q > stealth ? 1 : 0;
        }
        // Grades only rise here, so the order of the observers does not matter.
        value = std::max(value, grade);
    });
}
