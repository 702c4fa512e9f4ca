#include "sim/SkillAreas.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"

#include <algorithm>
#include <cmath>

namespace {

// An area whose box covers more grid cells than this looks at the active list instead: the
// list never holds more than the unit slots, while the cells of a huge radius could be many.
constexpr double kMostGridCells = 256.0;

bool finite(const CVec3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool sameSide(const Battle &battle, int teamA, int teamB)
{
    if (teamA < 0 || teamB < 0 || teamA >= Battle::kTeams || teamB >= Battle::kTeams)
        return false;
    if (teamA == teamB)
        return true;
    const int a = battle.teams[size_t(teamA)].alliance, b = battle.teams[size_t(teamB)].alliance;
    return a >= 0 && a == b;
}

// Squared distance from p to the segment a..b (to a when the segment has no length).
double squaredDistanceToSegment(const CVec3 &p, const CVec3 &a, const CVec3 &b)
{
    const double abx = double(b.x) - a.x, aby = double(b.y) - a.y, abz = double(b.z) - a.z;
    const double apx = double(p.x) - a.x, apy = double(p.y) - a.y, apz = double(p.z) - a.z;
    const double length2 = abx * abx + aby * aby + abz * abz;
    double t = length2 > 0.0 ? (apx * abx + apy * aby + apz * abz) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = apx - t * abx, dy = apy - t * aby, dz = apz - t * abz;
    return dx * dx + dy * dy + dz * dz;
}

bool inside(const Battle &battle, const SkillArea &area, const SkillDefinition &skill, int index)
{
    const Unit *u = battle.unit(index);
    if (!u || u->dockedIn >= 0)
        return false;
    const UnitDefinition *def = battle.definitions ? battle.definitions->unit(u->type) : nullptr;
    if (!def || def->fake)
        return false;
    if (sameSide(battle, area.team, u->team) ? !skill.friendjudge : !skill.enemyjudge)
        return false;
    const double r = skill.radius;
    const CVec3 p(u->x, u->y, u->z);
    if (skill.cylinderjudge)
        return squaredDistanceToSegment(p, area.sourcePoint, area.targetPoint) <= r * r;
    const double dx = double(p.x) - area.targetPoint.x, dy = double(p.y) - area.targetPoint.y,
                 dz = double(p.z) - area.targetPoint.z;
    return dx * dx + dy * dy + dz * dz <= r * r;
}

} // namespace

int triggerSkill(Battle &battle, int skill, int source, int target, const CVec3 &sourcePoint, const CVec3 &targetPoint)
{
    const SkillDefinition *def = battle.definitions ? battle.definitions->skill(skill) : nullptr;
    SkillAreas &areas = battle.skillAreas;
    if (!def || !finite(sourcePoint) || !finite(targetPoint) || areas.count() >= SkillAreas::kCapacity)
        return -1;
    SkillArea area;
    area.skill = skill;
    area.definition = def;
    area.source = battle.unit(source) ? source : -1;
    area.target = battle.unit(target) ? target : -1;
    area.team = area.source >= 0 ? battle.units[size_t(area.source)].team : -1;
    area.sourcePoint = sourcePoint;
    area.targetPoint = targetPoint;
    // In doubles: the offset between two far points would not fit a float.
    const double dx = double(targetPoint.x) - sourcePoint.x, dy = double(targetPoint.y) - sourcePoint.y,
                 dz = double(targetPoint.z) - sourcePoint.z;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A negative range casts no farther than the caster's own position.
    const double range = std::max(0.0, double(def->range));
    if (distance > range) {
        const double k = range / distance;
        area.targetPoint =
            CVec3(float(sourcePoint.x + dx * k), float(sourcePoint.y + dy * k), float(sourcePoint.z + dz * k));
    }
    area.time = def->durability;
    areas.list.push_back(std::move(area));
    return areas.count() - 1;
}

void collectSkillUnits(const Battle &battle, const SkillArea &area, std::vector<int> &units)
{
    units.clear();
    const SkillDefinition *skill = area.definition;
    // A radius that is not a number holds nobody.
    if (!skill || !(skill->radius >= 0.0f))
        return;
    const float r = skill->radius;
    const CVec3 &a = area.targetPoint;
    const CVec3 &b = skill->cylinderjudge ? area.sourcePoint : area.targetPoint;
    const double x0 = std::min(a.x, b.x) - double(r), x1 = std::max(a.x, b.x) + double(r);
    const double y0 = std::min(a.y, b.y) - double(r), y1 = std::max(a.y, b.y) + double(r);
    const CSpatialGrid &grid = battle.searchGrid;
    const double cells = ((x1 - x0) / grid.cellSize + 1.0) * ((y1 - y0) / grid.cellSize + 1.0);
    // Only a box near the map goes to the grid, whose cell numbers must fit an int; an area far
    // off the map searches the unit list instead.
    const double width = double(grid.columns) * grid.cellSize, height = double(grid.rows) * grid.cellSize;
    const bool nearMap = x0 > -width && x1 < 2.0 * width && y0 > -height && y1 < 2.0 * height;
    if (grid.columns > 0 && grid.rows > 0 && cells <= kMostGridCells && nearMap) {
        // The grid's box around the middle of the two points, wide enough for both.
        const float cx = float((x0 + x1) * 0.5), cy = float((y0 + y1) * 0.5);
        const float reach = float(std::max(x1 - x0, y1 - y0) * 0.5);
        grid.forEachInRange(cx, cy, reach, [&](int index) {
            if (inside(battle, area, *skill, index))
                units.push_back(index);
        });
        // The grid lists by cell; the script sees the units in the active list's order.
        std::sort(units.begin(), units.end());
        units.erase(std::unique(units.begin(), units.end()), units.end());
        return;
    }
    battle.forEachUnit([&](int index, const Unit &) {
        if (inside(battle, area, *skill, index))
            units.push_back(index);
    });
}

void stepSkillAreas(Battle &battle, float dt, const SkillRunner &run)
{
    // Forget created units that are gone before any script of this step can create a unit in
    // a freed slot, which the area would otherwise take for its own.
    for (SkillArea &area : battle.skillAreas.list)
        std::erase_if(area.created, [&](int index) { return !battle.unit(index); });

    std::vector<SkillArea> &list = battle.skillAreas.list;
    std::vector<int> units;
    for (size_t i = 0; i < list.size();) {
        // A time that is not a number ends the area as well, instead of keeping it for ever.
        if (!(list[i].time >= 0.0f)) {
            for (int index : list[i].created)
                if (Unit *u = battle.unit(index))
                    u->durability = -1.0f;
            list.erase(list.begin() + std::ptrdiff_t(i));
            continue;
        }
        collectSkillUnits(battle, list[i], units);
        if (run)
            run(list[i], units);
        list[i].time -= dt;
        if (list[i].time < 0.0f && run)
            run(list[i], units);
        ++i;
    }
}
