/*
 * Checks a uniform grid that files numbered units into square cells by position and then searches
 * the cells a range touches. The fixture keeps the positions beside the grid because a search is
 * scored by a callback that needs them. A unit's number is its index in that list.
 */
#include "math/CSpatialGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Fixture {
    std::vector<std::pair<float, float>> positions;
    CSpatialGrid grid;
    explicit Fixture(std::vector<std::pair<float, float>> p) : positions(std::move(p))
    {
        grid.resize(10, 10, 10.0f, 16);
        for (int i = 0; i < int(positions.size()); ++i)
            grid.insert(i, positions[i].first, positions[i].second);
    }
    float distanceTo(int unit, float x, float y) const
    {
        return std::hypot(positions[unit].first - x, positions[unit].second - y);
    }
};

} // namespace

TEST(SpatialGrid, NearestWithinTheVisitedCells)
{
    Fixture f({{5, 5}, {15, 5}, {55, 55}});
    const auto all = [](int) { return true; };
    // Range 5 around x = 12 spans 7 to 17, so columns 0 and 1 are visited; unit 1 wins with
    // distance 3 against 7.
    EXPECT_EQ(f.grid.nearest(12, 5, 5, all, [&](int u) { return f.distanceTo(u, 12, 5); }), 1);
    // The unit at (55, 55) lies in no visited cell.
    EXPECT_EQ(f.grid.nearest(
                  12, 5, 5, [](int u) { return u == 2; }, [](int) { return 0.0f; }),
              -1);
}

TEST(SpatialGrid, TiesGoToTheFirstFound)
{
    Fixture f({{5, 5}, {6, 6}});
    // Both score the same: the first candidate visited stays.
    int visitedFirst = -1;
    f.grid.forEachInRange(5, 5, 1, [&](int u) {
        if (visitedFirst < 0)
            visitedFirst = u;
    });
    EXPECT_EQ(f.grid.nearest(
                  5, 5, 1, [](int) { return true; }, [](int) { return 1.0f; }),
              visitedFirst);
}

TEST(SpatialGrid, RangeLeftOfTheMapStillVisitsColumnZero)
{
    Fixture f({{1, 1}});
    // 2 - 30 is -28, left of the map, and the search has to begin at column 0 instead.
    EXPECT_EQ(f.grid.nearest(
                  2, 2, 30, [](int) { return true; }, [](int) { return 1.0f; }),
              0);
}

TEST(SpatialGrid, OutsidePointsAreNotEnteredAndClearEmptiesEveryCell)
{
    CSpatialGrid grid;
    grid.resize(2, 2, 10.0f, 4);
    EXPECT_FALSE(grid.insert(0, -1, 5));
    EXPECT_FALSE(grid.insert(1, 25, 5));
    EXPECT_FALSE(grid.insert(9, 5, 5)); // not a unit slot
    EXPECT_TRUE(grid.insert(2, 5, 15));
    EXPECT_TRUE(grid.insert(3, 5, 16));
    // y = 15 and y = 16 share cell (0, 1); the later insert becomes the head and links to the
    // earlier one.
    EXPECT_EQ(grid.cellHead(0, 1), 3);
    EXPECT_EQ(grid.next(3), 2);
    grid.clear();
    EXPECT_EQ(grid.cellHead(0, 1), -1);
    EXPECT_TRUE(grid.insert(2, 15, 15));
    EXPECT_EQ(grid.cellHead(1, 1), 2);
    EXPECT_EQ(grid.next(2), -1);
}
