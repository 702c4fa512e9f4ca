#include "EditFixture.h"

#include <gtest/gtest.h>

namespace {

// Three asteroids: at (100, 100), on the rectangle's right edge x = 300, on its top y = 300.
std::vector<Asteroid> threeRocks()
{
    return {rockAt(100, 100, 0), rockAt(300, 200, 0), rockAt(200, 300, 0)};
}

EditorMouseInput released(EditorMouseInput in, bool shift = false)
{
    in.leftReleased = true;
    in.shift = shift;
    return in;
}

} // namespace

TEST(EditorMouse, ClickPicksTheNearestAsteroidAndShiftToggles)
{
    EditFixture f(threeRocks());
    f.editor.currentTool = 1;
    f.step(released(EditFixture::at(110, 110, 110, 110)));
    EXPECT_EQ(marks(f.map), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(f.map.currentAsteroid, 0);
    f.step(released(EditFixture::at(290, 210, 290, 210), true));
    EXPECT_EQ(marks(f.map), (std::vector<bool>{true, true, false}));
    f.step(released(EditFixture::at(290, 210, 290, 210), true));
    EXPECT_EQ(marks(f.map), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(f.map.currentAsteroid, 1);
}

TEST(EditorMouse, ClickOnEmptyScreenClearsUnlessShiftAndKeepsTheCurrentAsteroid)
{
    // Every asteroid behind the near plane: nothing projects on screen.
    std::vector<Asteroid> rocks = threeRocks();
    for (Asteroid &a : rocks)
        a.z = 20000.0f;
    EditFixture f(rocks);
    f.editor.currentTool = 1;
    f.map.asteroids[0].selected = f.map.asteroids[2].selected = true;
    f.map.currentAsteroid = 2;
    f.step(released(EditFixture::at(500, 500, 500, 500), true));
    EXPECT_EQ(marks(f.map), (std::vector<bool>{true, false, true}));
    f.step(released(EditFixture::at(500, 500, 500, 500)));
    EXPECT_EQ(marks(f.map), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(f.map.currentAsteroid, 2);
}

TEST(EditorMouse, SameXOrSameYIsAClickNotARectangle)
{
    EditFixture f(threeRocks());
    f.editor.currentTool = 1;
    // From (100, 50) to (100, 350): a rectangle would hold no asteroid; a click takes the
    // nearest to the cursor, the one on the top edge.
    f.step(released(EditFixture::at(100, 50, 100, 350)));
    EXPECT_EQ(marks(f.map), (std::vector<bool>{false, false, true}));
}

TEST(EditorMouse, RectangleHoldsItsLeftBottomAndTopEdgesButNotItsRightEdge)
{
    EditFixture f(threeRocks());
    f.editor.currentTool = 1;
    // Dragged from the top right to the bottom left: the corners are put in order first.
    f.step(released(EditFixture::at(300, 300, 100, 100)));
    EXPECT_EQ(marks(f.map), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(f.map.currentAsteroid, 2);
    // Shift inverts what lies inside and leaves the rest.
    f.step(released(EditFixture::at(50, 50, 150, 150), true));
    EXPECT_EQ(marks(f.map), (std::vector<bool>{false, false, true}));
}

TEST(EditorMouse, LeftHeldDrawsTheRubberBandMiddleMovesAndRightRaisesTheSelection)
{
    EditFixture f(threeRocks());
    f.editor.currentTool = 1;
    f.map.asteroids[1].selected = true;
    EditorMouseInput in = EditFixture::at(100, 100, 200, 250);
    in.leftDown = true;
    f.step(in);
    EXPECT_TRUE(f.editor.rubberBand.active);
    EXPECT_FLOAT_EQ(f.editor.rubberBand.y2, 250.0f);

    // The camera looks along −x (yaw 0 puts the eye on +x): moving the mouse up the window
    // carries the selection forwards, that is towards −x.
    in = EditFixture::at(500, 500, 500, 600);
    in.middleDown = true;
    const EditorMouseResult moved = f.step(in);
    EXPECT_FALSE(f.editor.rubberBand.active);
    EXPECT_TRUE(moved.resetPress);
    EXPECT_NEAR(f.map.asteroids[1].x, 300.0f - 100.0f / kView * 100.0f, 1e-3);
    EXPECT_NEAR(f.map.asteroids[1].y, 200.0f, 1e-3);
    EXPECT_FLOAT_EQ(f.map.asteroids[0].x, 100.0f);

    in = EditFixture::at(500, 500, 500, 550);
    in.rightDown = true;
    f.step(in);
    EXPECT_NEAR(f.map.asteroids[1].z, 50.0f / kView * 100.0f, 1e-3);

    in = EditFixture::at(500, 500, 500, 500);
    in.middleReleased = true;
    EXPECT_TRUE(f.step(in).rebuildCollision);
}

TEST(EditorMouse, TheLaterOfTwoWayPointsUnderTheCursorIsPicked)
{
    EditFixture f({}, {wayPoint(100, 100, 50), wayPoint(400, 400, 20), wayPoint(130, 100, 50)});
    f.editor.currentTool = 2;
    const EditorMouseResult r = f.step(released(EditFixture::at(115, 100, 115, 100)));
    EXPECT_EQ(f.map.currentWayPoint, 2);
    EXPECT_EQ(r.pickedWayPoint, 2);
    // Nothing under the cursor: no current way-point.
    f.step(released(EditFixture::at(700, 700, 700, 700)));
    EXPECT_EQ(f.map.currentWayPoint, -1);
}

TEST(EditorMouse, ReleasingAfterTurningTheCameraPicksNothing)
{
    EditFixture f({}, {wayPoint(100, 100, 50)});
    f.editor.currentTool = 4;
    f.map.currentWayPoint = -1;
    EditorMouseInput drag = EditFixture::at(300, 300, 100, 100);
    drag.leftDown = true;
    const float yaw = f.camera.yaw;
    EXPECT_TRUE(f.step(drag).resetPress);
    EXPECT_NE(f.camera.yaw, yaw);
    // The next step sees the press moved to the cursor, and the release there.
    EXPECT_EQ(f.step(released(EditFixture::at(100, 100, 100, 100))).pickedWayPoint, -1);
    EXPECT_EQ(f.map.currentWayPoint, -1);
    // A release without movement picks.
    f.step(released(EditFixture::at(100, 100, 100, 100)));
    EXPECT_EQ(f.map.currentWayPoint, 0);
}

TEST(EditorMouse, RightDragLinksOnceAndShiftRightResizes)
{
    std::vector<WayPoint> points;
    for (int i = 0; i < 5; ++i)
        points.push_back(wayPoint(100.0f + 200.0f * float(i), 500, 40));
    EditFixture f({}, points);
    f.editor.currentTool = 2;
    f.map.currentWayPoint = 3;
    EditorMouseInput in = EditFixture::at(700, 500, 310, 500); // over way-point 1
    in.rightDown = true;
    for (int held = 0; held < 10; ++held)
        f.step(in);
    EXPECT_EQ(f.map.wayPoints[1].neighbours, std::vector<int>{3});
    EXPECT_EQ(f.map.wayPoints[3].neighbours, std::vector<int>{1});

    in = EditFixture::at(700, 500, 700, 560);
    in.rightDown = true;
    in.shift = true;
    f.step(in);
    EXPECT_NEAR(f.map.wayPoints[3].radius, 60.0f, 1e-3);
    EXPECT_EQ(f.map.wayPoints[3].neighbours, std::vector<int>{1});
}

TEST(EditorMouse, HaloToolPicksTheNearestHaloAndScalesIt)
{
    EditFixture f;
    f.editor.currentTool = 3;
    // Seen from the eye, a halo at distance 100: put two where the top-down window shows them.
    f.camera = EditorCamera{500, 500, 0, 0, 1.5708f, 100.0f}; // eye straight above the centre
    Halo near, far;
    near.a = 0.0f;
    near.b = -45.0f; // 70.7 along +x and 70.7 down from the eye
    near.radius = 10.0f;
    far.a = 180.0f;
    far.b = -45.0f;
    far.radius = 10.0f;
    f.map.halos = {near, far};
    f.step(released(EditFixture::at(560, 500, 560, 500)));
    EXPECT_EQ(f.map.currentHalo, 0);
    f.step(released(EditFixture::at(430, 500, 430, 500)));
    EXPECT_EQ(f.map.currentHalo, 1);

    // Right drag from 20 to 40 pixels away from its centre doubles its radius.
    EditorMouseInput in = EditFixture::at(409.29f, 500, 389.29f, 500);
    in.rightDown = true;
    f.step(in);
    EXPECT_NEAR(f.map.halos[1].radius, 20.0f, 0.2f);
}

TEST(EditorMouse, OtherToolsTurnWithTheLeftButtonAndLiftWithTheRight)
{
    EditFixture f;
    f.editor.currentTool = 0;
    EditorMouseInput in = EditFixture::at(500, 500, 400, 500);
    in.leftDown = true;
    f.step(in);
    // 100 pixels over 1000 columns: a tenth of a quarter turn of pi.
    EXPECT_NEAR(f.camera.yaw, 0.1f * 3.1416f * 0.25f, 1e-5);
    in = EditFixture::at(500, 500, 500, 600);
    in.rightDown = true;
    f.editor.currentTool = 6;
    f.step(in);
    EXPECT_NEAR(f.camera.z, 100.0f / kView * 100.0f, 1e-4);
}
