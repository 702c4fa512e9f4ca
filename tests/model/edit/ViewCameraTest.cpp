/*
 * Drives a ViewCamera through resets, zooms, pans and an orbit, and compares the eye, centre, up
 * vector and distance with values worked out by hand. The tests that move the camera begin with a
 * reset, because every later step changes the state left by the one before. The orthographic box
 * and the perspective projection are held against each other, so that switching between them keeps
 * the extent at the centre.
 */
#include "model/edit/ViewCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectVec(const CVec3 &v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

} // namespace

TEST(ViewCamera, ResetPlacesEachView)
{
    ViewCamera c;
    c.reset(ViewTop);
    expectVec(c.eye, 0, 0, 4);
    // The eye looks straight down z, so the up vector has to come from another axis.
    expectVec(c.up, 0, 1, 0);
    EXPECT_FLOAT_EQ(c.elevation, 1.5708f);
    c.reset(ViewFront);
    expectVec(c.eye, 0, -4, 0);
    expectVec(c.up, 0, 0, 1);
    c.reset(ViewSide);
    expectVec(c.eye, 4, 0, 0);
    c.reset(ViewUser);
    expectVec(c.eye, 2, 2, 2);
    const float k = 1.0f / std::sqrt(3.0f);
    expectVec(c.up, -k, -k, k);
    // The eye stands 2 high and 2 * sqrt(2) out, so the slope is 2 / 2.828 = 0.7071.
    EXPECT_NEAR(c.elevation, std::atan(std::sqrt(2.0f) * 0.5f), 1e-6f);
}

TEST(ViewCamera, LabelsNameViewAndOrtho)
{
    EXPECT_EQ(viewLabel(ViewTop, false), QStringLiteral("Top"));
    EXPECT_EQ(viewLabel(ViewTop, true), QStringLiteral("Top(Ortho)"));
    EXPECT_EQ(viewLabel(ViewUser, false), QStringLiteral("User"));
    EXPECT_EQ(viewLabel(ViewSide, true), QStringLiteral("Side(Ortho)"));
}

TEST(ViewCamera, OrthoBoxMatchesPerspectiveAtTheCentre)
{
    ViewCamera c;
    c.reset(ViewTop);
    const OrthoBox b = c.orthoBox(400, 300);
    // Half the visible height at distance 4 is about 1.657; the 4:3 widget widens that to 2.209.
    const double h = std::tan(0.3927) * 4.0;
    EXPECT_NEAR(b.top, h, 1e-5);
    EXPECT_NEAR(b.bottom, -h, 1e-5);
    EXPECT_NEAR(b.right, h * 4.0 / 3.0, 1e-5);
    EXPECT_NEAR(b.left, -h * 4.0 / 3.0, 1e-5);
    // A point at the box's corner in the centre's plane lands on the widget's corner.
    const CameraMatrices m = c.matrices(400, 300, true);
    double x = 0, y = 0;
    ASSERT_TRUE(projectToWidget(m, CVec3(float(h * 4.0 / 3.0), float(h), 0.0f), &x, &y));
    EXPECT_NEAR(x, 400.0, 1e-3);
    EXPECT_NEAR(y, 0.0, 1e-3);
    // The perspective view shows the same extent there.
    const CameraMatrices p = c.matrices(400, 300, false);
    ASSERT_TRUE(projectToWidget(p, CVec3(float(h * 4.0 / 3.0), float(h), 0.0f), &x, &y));
    EXPECT_NEAR(x, 400.0, 1e-2);
    EXPECT_NEAR(y, 0.0, 1e-2);
}

TEST(ViewCamera, WheelStepsAndLimits)
{
    ViewCamera c;
    c.reset(ViewTop);
    c.setDistance(0.1f);
    c.wheel(true);
    // One step out multiplies the distance by 1.1.
    EXPECT_NEAR(c.distance(), 0.11f, 1e-6f);
    c.setDistance(0.1f);
    c.wheel(false);
    EXPECT_NEAR(c.distance(), 0.1f, 1e-6f);
    // Just above the limit a step in does not pass it.
    c.setDistance(0.105f);
    // 0.105 / 1.1 would be 0.0955, so the distance is held at 0.1.
    c.wheel(false);
    EXPECT_NEAR(c.distance(), 0.1f, 1e-6f);
    c.setDistance(4.0f);
    c.wheel(false);
    EXPECT_NEAR(c.distance(), 4.0f / 1.1f, 1e-5f);
    // Zooming moves the eye along its line of sight; the centre stays put.
    expectVec(c.centre, 0, 0, 0);
    EXPECT_NEAR(c.eye.x, 0.0f, 1e-6f);
}

TEST(ViewCamera, PanFollowsTheMouseAndDollyStopsAtTheLimit)
{
    ViewCamera c;
    c.reset(ViewTop);
    // Mouse to the right: the camera goes left (-x), so the scene follows the mouse.
    c.pan(200, 0);
    // Eye and centre shift by the same 1 unit for 200 pixels, which keeps the distance and the
    // viewing direction.
    expectVec(c.eye, -1, 0, 4);
    expectVec(c.centre, -1, 0, 0);
    c.pan(0, 200); // mouse down: camera up (+y)
    expectVec(c.centre, -1, 1, 0);
    c.dolly(-1000);
    EXPECT_NEAR(c.distance(), 0.1f, 1e-6f);
}

TEST(ViewCamera, OrbitKeepsDistanceAndUpPerpendicular)
{
    ViewCamera c;
    c.reset(ViewFront);
    c.orbit(-100, 50);
    EXPECT_NEAR(c.distance(), 4.0f, 1e-4f);
    // The azimuth has to stay wrapped into one full turn, from 0 up to but not including 2 pi.
    EXPECT_GE(c.azimuth, 0.0f);
    EXPECT_LT(c.azimuth, 6.2832f);
    EXPECT_NEAR(c.up.dot(c.centre.minus(c.eye)), 0.0f, 1e-4f);
    EXPECT_NEAR(c.up.length(), 1.0f, 1e-5f);
}
