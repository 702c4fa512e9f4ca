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

void gradeSight(Battle &b, int observer, const GameMap *map, bool allInSight)
{
    SightTerrain terrain;
    terrain.read(b, map);
    gradeSight(b, observer, terrain, allInSight);
}

void SightBoard::read(const Battle &b, const SightTerrain &terrain)
{
    for (size_t i = 0; i < place.size() && i < b.units.size(); ++i) {
        const Unit &u = b.units[i];
        place[i] = {u.x, u.y, u.z, terrain.inside[i] ? 1.0f + terrain.gap[i] : 1.0f};
        for (size_t t = 0; t < seen[i].size(); ++t)
            seen[i][t] = u.sight[t];
    }
}

void SightBoard::moved(const Battle &b, int index)
{
    const Unit &u = b.units[size_t(index)];
    Place &p = place[size_t(index)];
    p.x = u.x;
    p.y = u.y;
    p.z = u.z;
}

void gradeSight(Battle &b, int observer, const SightTerrain &terrain, bool allInSight)
{
    SightBoard board;
    board.read(b, terrain);
    gradeSight(b, observer, terrain, board, allInSight);
}

void gradeSight(Battle &b, int observer, const SightTerrain &terrain, SightBoard &board, bool allInSight)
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
    const float near = cO * sight;
    const float ox = o->x, oy = o->y, oz = o->z;
    b.searchGrid.forEachInRange(ox, oy, 2.0f * sight, [&](int v) {
        int &mirror = board.seen[size_t(v)][size_t(team)];
        if (mirror == 3)
            return;
        const SightBoard::Place &p = board.place[size_t(v)];
        const float cV = p.hidden;
        const float dx = p.x - ox, dy = p.y - oy, dz = p.z - oz;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz) * cV;
        int grade = 0;
        if (d <= near || allInSight) {
            grade = 3;
        } else if (d <= reach && sight > 0.0f) {
            const Unit &target = b.units[size_t(v)];
            const UnitDefinition *vd = b.definitions->unit(target.type);
            if (!vd)
                return;
            const PilotDefinition *vp = b.definitions->pilot(target.pilot);
            const float stealth = (vd->antiradar + (vp ? vp->antiradaradder : 0.0f)) * cV;
            const float q = cO * (2.0f - d / sight) * radar;
            grade = q > 2.0f * stealth ? 2 : q > stealth ? 1 : 0;
        }
        // A grade no higher than the one held changes nothing: only then is the unit itself read.
        if (grade <= mirror)
            return;
        Unit &target = b.units[size_t(v)];
        if (!target.active)
            return;
        int &value = target.sight[size_t(team)];
        value = std::max(value, grade);
        mirror = value;
    });
}
