/*
 * Checks the way-point edits that must keep indices consistent: neighbours and start points refer
 * to way-points by position, so a deletion has to renumber both.
 */
#include "EditFixture.h"

#include "world/mapedit/WayPointEdit.h"

#include <gtest/gtest.h>

TEST(WayPointEdit, DeletingWayPointTwoOfFiveRenumbersTheOthers)
{
    EditFixture f({}, {wayPoint(0, 0, 25, {2, 4}), wayPoint(10, 0, 25, {2, 3}), wayPoint(20, 0, 25, {0, 1, 3}),
                       wayPoint(30, 0, 25, {1, 2}), wayPoint(40, 0, 25, {0})});
    f.map.startPoints = {4, 2, 0};
    f.map.currentWayPoint = 2;
    // Old points 3 and 4 become 2 and 3. Way-point 0 had neighbours {2, 4}: the 2 is dropped and
    // the 4 becomes 3.
    ASSERT_TRUE(deleteWayPoint(f.map, 2));
    ASSERT_EQ(f.map.wayPoints.size(), 4u);
    EXPECT_EQ(f.map.wayPoints[0].neighbours, std::vector<int>{3});
    EXPECT_EQ(f.map.wayPoints[1].neighbours, std::vector<int>{2});
    EXPECT_EQ(f.map.wayPoints[2].neighbours, std::vector<int>{1});
    EXPECT_EQ(f.map.wayPoints[3].neighbours, std::vector<int>{0});
    EXPECT_FLOAT_EQ(f.map.wayPoints[2].x, 30.0f);
    EXPECT_EQ(f.map.currentWayPoint, -1);
    // A start point keeps standing on its own way-point; the one on the removed point goes.
    EXPECT_EQ(f.map.startPoints, (std::vector<unsigned>{3, 0}));
    // Four points remain, so index 4 is now one past the end.
    EXPECT_FALSE(deleteWayPoint(f.map, 4));
}

TEST(WayPointEdit, InsertLinkAndStartPoints)
{
    EditFixture f;
    EXPECT_EQ(insertWayPoint(f.map, 12, 34), 0);
    EXPECT_EQ(insertWayPoint(f.map, 50, 60), 1);
    EXPECT_FLOAT_EQ(f.map.wayPoints[1].radius, 25.0f);
    // A link is stored on both sides, which is why the same pair in reverse is refused next, as is
    // a point linked to itself.
    EXPECT_TRUE(linkWayPoints(f.map, 1, 0));
    EXPECT_FALSE(linkWayPoints(f.map, 0, 1));
    EXPECT_FALSE(linkWayPoints(f.map, 1, 1));
    EXPECT_EQ(f.map.wayPoints[0].neighbours, std::vector<int>{1});
    EXPECT_TRUE(addStartPoint(f.map, 1));
    // A way-point holds at most one start point, and -1, no way-point, is refused.
    EXPECT_FALSE(addStartPoint(f.map, 1));
    EXPECT_FALSE(addStartPoint(f.map, -1));
    EXPECT_TRUE(addStartPoint(f.map, 0));
    EXPECT_EQ(f.map.startPoints, (std::vector<unsigned>{1, 0}));
    EXPECT_TRUE(removeStartPoint(f.map, 1));
    EXPECT_FALSE(removeStartPoint(f.map, 1));
    EXPECT_EQ(f.map.startPoints, std::vector<unsigned>{0});
}
