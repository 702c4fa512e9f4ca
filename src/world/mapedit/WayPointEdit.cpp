// Way-point editing: inserting, deleting with renumbering, linking, start points.
#include "world/mapedit/WayPointEdit.h"

#include "world/map/GameMap.h"

#include <algorithm>
#include <cmath>

// A way-point's number is its index in the list, so appending leaves the existing numbers valid.
int insertWayPoint(GameMap &map, float x, float y)
{
    WayPoint w;
    w.x = x;
    w.y = y;
    w.radius = kNewWayPointRadius;
    map.wayPoints.push_back(w);
    return int(map.wayPoints.size()) - 1;
}

bool deleteWayPoint(GameMap &map, int n)
{
    if (n < 0 || size_t(n) >= map.wayPoints.size())
        return false;
    for (size_t i = 0; i < map.wayPoints.size(); ++i) {
        // The removed point's own list disappears with it and needs no renumbering.
        if (int(i) == n)
            continue;
        std::vector<int> &list = map.wayPoints[i].neighbours;
        // The entries equal to n must go before the others count down, or n + 1 would become n and
        // be erased too. Deleting point 2 turns the list 1, 2, 4 into 1, 3.
        std::erase(list, n);
        for (int &e : list)
            if (e > n)
                --e;
    }
    map.wayPoints.erase(map.wayPoints.begin() + n);
    // Start points name way-points by number too: one on the removed point would name its
    // successor, or nothing at the end of the list.
    std::erase(map.startPoints, unsigned(n));
    for (unsigned &s : map.startPoints)
        if (s > unsigned(n))
            --s;
    // Cleared whichever point was current, since its number may have shifted.
    map.currentWayPoint = -1;
    return true;
}

bool linkWayPoints(GameMap &map, int first, int second)
{
    const int count = int(map.wayPoints.size());
    if (first == second || first < 0 || second < 0 || first >= count || second >= count)
        return false;
    // A link stands in both lists, so looking in the lower point's list is enough to find an
    // existing one. Code that changes links must keep the two sides in step.
    const int low = std::min(first, second), high = std::max(first, second);
    std::vector<int> &lowList = map.wayPoints[size_t(low)].neighbours;
    if (std::find(lowList.begin(), lowList.end(), high) != lowList.end())
        return false;
    lowList.push_back(high);
    map.wayPoints[size_t(high)].neighbours.push_back(low);
    return true;
}

// Where circles overlap, the default search runs to the end and returns the highest number; with
// `first` it stops at the lowest.
int wayPointAt(const GameMap &map, float x, float y, bool first, int except)
{
    int found = -1;
    for (size_t i = 0; i < map.wayPoints.size(); ++i) {
        if (int(i) == except)
            continue;
        const WayPoint &w = map.wayPoints[i];
        // A point exactly on the circle counts as inside.
        if (std::hypot(double(x) - w.x, double(y) - w.y) <= double(w.radius)) {
            found = int(i);
            if (first)
                break;
        }
    }
    return found;
}

bool addStartPoint(GameMap &map, int n)
{
    // Only negative numbers and duplicates are refused; n is not compared with the way-point list,
    // so the caller passes an existing number.
    if (n < 0 || std::find(map.startPoints.begin(), map.startPoints.end(), unsigned(n)) != map.startPoints.end())
        return false;
    map.startPoints.push_back(unsigned(n));
    return true;
}

bool removeStartPoint(GameMap &map, int n)
{
    // Checked before the cast, which would turn a negative number into a large unsigned one.
    if (n < 0)
        return false;
    const auto it = std::find(map.startPoints.begin(), map.startPoints.end(), unsigned(n));
    if (it == map.startPoints.end())
        return false;
    map.startPoints.erase(it);
    return true;
}
