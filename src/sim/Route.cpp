#include "sim/Route.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "sim/TargetSearch.h"
#include "sim/UnitImpulses.h"
#include "world/map/GameMap.h"

#include <cmath>
#include <vector>

namespace {

// The cost of a way-point that no edge reaches.
constexpr float kUnreachable = 99999.9f;
// A route entry is given up after this many steps (about 20 s) without the unit coming this
// much closer to it.
constexpr int kStallSteps = 1500;
constexpr float kStallProgress = 5.0f;

// The way-point whose circle lies nearest the point (distance less radius); −1 without any.
int nearestWayPoint(const std::vector<WayPoint> &points, float x, float y)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = std::hypot(points[i].x - x, points[i].y - y) - points[i].radius;
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

// Dijkstra over the way-points from `start`; the path to `goal` into `path` (start first).
// False when the goal cannot be reached.
bool shortestPath(const std::vector<WayPoint> &points, int start, int goal, std::vector<int> &path)
{
    const size_t n = points.size();
    std::vector<float> cost(n, kUnreachable);
    std::vector<int> previous(n, -1);
    std::vector<bool> done(n, false);
    cost[size_t(start)] = 0.0f;
    for (;;) {
        int current = -1;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && cost[i] < kUnreachable && (current < 0 || cost[i] < cost[size_t(current)]))
                current = int(i);
        if (current < 0 || current == goal)
            break;
        done[size_t(current)] = true;
        const WayPoint &w = points[size_t(current)];
        for (int next : w.neighbours) {
            // A neighbour list edited by hand may name a way-point that is no longer there.
            if (next < 0 || size_t(next) >= n || done[size_t(next)])
                continue;
            const WayPoint &v = points[size_t(next)];
            const float c = cost[size_t(current)] + std::hypot(v.x - w.x, v.y - w.y);
            if (c < cost[size_t(next)]) {
                cost[size_t(next)] = c;
                previous[size_t(next)] = current;
            }
        }
    }
    if (cost[size_t(goal)] >= kUnreachable)
        return false;
    path.clear();
    for (int p = goal; p >= 0; p = previous[size_t(p)])
        path.insert(path.begin(), p);
    return true;
}

} // namespace

float sightRangeOf(const Battle &battle, const Unit &unit)
{
    const UnitDefinition *d = unitDefinition(battle, unit);
    const PilotDefinition *pilot = battle.definitions ? battle.definitions->pilot(unit.pilot) : nullptr;
    return (d ? d->sightrange : 0.0f) + (pilot ? pilot->sightrangeadder : 0.0f);
}

float arrivalRadius(const Battle &battle, const Unit &unit)
{
    if (const Unit *captain = battle.unit(unit.captain)) {
        const UnitDefinition *cd = unitDefinition(battle, *captain);
        return cd ? cd->sightrange / 4.0f : 0.0f;
    }
    return sightRangeOf(battle, unit) / 2.0f;
}

void popRoute(Unit &unit)
{
    if (unit.routeLength <= 0)
        return;
    for (int i = 1; i < unit.routeLength; ++i)
        unit.route[size_t(i - 1)] = unit.route[size_t(i)];
    --unit.routeLength;
}

float bearingTo(const Unit &unit, float x, float y, float *distance)
{
    const float dx = x - unit.x, dy = y - unit.y;
    if (distance)
        *distance = std::hypot(dx, dy);
    // Yaw 0 faces +y and grows towards −x.
    const float heading = float(radiansToDegrees(std::atan2(-double(dx), double(dy))));
    return wrapAngle(heading - unit.a);
}

void setDestination(Battle &battle, const GameMap *map, int index, float x, float y)
{
    Unit *u = battle.unit(index);
    const UnitDefinition *ud = u ? unitDefinition(battle, *u) : nullptr;
    if (!ud || ud->buildingtype != 0)
        return;
    u->homeX = x;
    u->homeY = y;
    if (std::hypot(u->x - x, u->y - y) < arrivalRadius(battle, *u))
        return;
    if (!map || map->wayPoints.empty()) {
        // Nothing to plan over: straight home.
        u->route[0] = -1;
        u->routeLength = 1;
        return;
    }
    const std::vector<WayPoint> &points = map->wayPoints;
    const int goal = nearestWayPoint(points, x, y);
    int start = -1;
    if (u->routeLength > 1 && u->route[0] >= 0 && size_t(u->route[0]) < points.size())
        start = u->route[0];
    else
        start = nearestWayPoint(points, u->x, u->y);
    if (u->routeLength == 1 && start == goal)
        return;
    std::vector<int> path;
    if (!shortestPath(points, start, goal, path)) {
        u->routeLength = 0;
        return;
    }
    // A follower does not double back for a way-point that lies behind it on the way to its
    // leader.
    if (const Unit *captain = battle.unit(u->captain)) {
        const WayPoint &first = points[size_t(path.front())];
        const float toPointX = first.x - u->x, toPointY = first.y - u->y;
        const float toCaptainX = captain->x - u->x, toCaptainY = captain->y - u->y;
        if (toPointX * toCaptainX + toPointY * toCaptainY < 0.0f)
            path.erase(path.begin());
    }
    // A path longer than the queue keeps its first stretch; the unit plans again from there.
    const size_t kept = std::min(path.size(), size_t(Unit::kRouteCapacity - 1));
    for (size_t i = 0; i < kept; ++i)
        u->route[i] = path[i];
    u->route[kept] = -1;
    u->routeLength = int(kept) + 1;
}

void followRoute(Battle &battle, const GameMap *map, int index)
{
    Unit *u = battle.unit(index);
    if (!u || u->routeLength <= 0)
        return;
    const int entry = u->route[0];
    float gx = u->homeX, gy = u->homeY, tolerance = arrivalRadius(battle, *u);
    if (entry >= 0) {
        if (!map || size_t(entry) >= map->wayPoints.size()) {
            popRoute(*u); // the map changed under the route
            return;
        }
        const WayPoint &w = map->wayPoints[size_t(entry)];
        gx = w.x;
        gy = w.y;
        tolerance = w.radius;
    }
    u->fd = true;
    u->damping = true;
    float distance = 0.0f;
    const float bearing = bearingTo(*u, gx, gy, &distance);
    if (distance <= tolerance) {
        popRoute(*u);
        if (entry < 0 && nearestEnemy(battle, index) >= 0)
            u->mode = 1;
        return;
    }
    // A unit caught on rock or circling a way-point it turns too wide to reach gives the entry
    // up after a while without coming closer, and goes on to the next.
    if (entry != u->stallEntry || distance < u->stallClosest - kStallProgress) {
        u->stallEntry = entry;
        u->stallClosest = distance;
        u->stallSteps = 0;
    } else if (++u->stallSteps > kStallSteps) {
        u->stallEntry = -2;
        popRoute(*u);
        // Giving up on home itself means staying where it stopped: a home it cannot reach
        // would only be planned again at once, and the unit would circle there for good.
        if (entry < 0) {
            u->homeX = u->x;
            u->homeY = u->y;
        }
        return;
    }
    const float seen = float(radiansToDegrees(std::atan2(double(tolerance), double(distance))));
    if (std::fabs(bearing) > seen) {
        if (bearing < 0.0f)
            u->rt = true;
        else
            u->lt = true;
    } else {
        startImpulse(battle, *u, Impulse::Drift);
        startImpulse(battle, *u, Impulse::Boost);
    }
}
