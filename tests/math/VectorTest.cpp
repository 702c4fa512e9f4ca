/*
 * Checks the vector arithmetic, the angle helpers and the conversion between world points and
 * screen points against values worked out by hand. The angle cases pin down conventions that
 * callers depend on: degrees, the zero direction and the sense of a turn. The ray case first
 * proves projecting and unprojecting to be inverses, then uses the same camera for a ray.
 */
#include "math/Angles.h"
#include "math/CVec3.h"
#include "math/ScreenRay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(const CVec3 &v, float x, float y, float z, float eps = 1e-5f)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

} // namespace

TEST(Vector, ArithmeticAndProducts)
{
    const CVec3 a(1, 2, 3), b(4, -5, 6);
    expectNear(a.plus(b), 5, -3, 9);
    expectNear(a.minus(b), -3, 7, -3);
    expectNear(CVec3::difference(a, b), 3, -7, 3);
    expectNear(a.cross(b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4);
    EXPECT_FLOAT_EQ(a.dot(b), 4 - 10 + 18);
    expectNear(a.negated(), -1, -2, -3);
    CVec3 c = a;
    c.setLength(10);
    EXPECT_NEAR(c.length(), 10.0f, 1e-4f);
}

TEST(Vector, NormalizedZeroStaysZero)
{
    // The tolerance of 0 demands exact zeros, and a NaN from dividing by a zero length would fail
    // as well.
    expectNear(CVec3().normalized(), 0, 0, 0, 0);
    expectNear(CVec3(0, 3, 4).normalized(), 0, 0.6f, 0.8f);
}

TEST(Vector, TriangleNormalFollowsWinding)
{
    expectNear(CVec3::triangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0, 0, 1);
    expectNear(CVec3::triangleNormal({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), 0, 0, -1);
}

TEST(Angles, WrapOnceAndShorterTurn)
{
    // One turn at most is added or taken off: 600 becomes 240, not -120. Both 180 and -180 are in
    // range and stay as they are.
    struct Case {
        float in, out;
    } cases[] = {{190, -170}, {-190, 170}, {600, 240}, {180, 180}, {-180, -180}, {0, 0}};
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(wrapAngle(c.in), c.out) << c.in;
    // The target may leave the range so that the turn is short: -170 + 360 = 190 is 20 degrees
    // from 170, not 340 away.
    EXPECT_FLOAT_EQ(turnTarget(170, -170), 190);
    EXPECT_FLOAT_EQ(turnTarget(-170, 170), -190);
    EXPECT_FLOAT_EQ(turnTarget(10, 50), 50);
}

TEST(Angles, ConversionsUseTheFourDigitPi)
{
    EXPECT_DOUBLE_EQ(degreesToRadians(180.0), 3.1416);
    EXPECT_DOUBLE_EQ(radiansToDegrees(3.1416), 180.0);
}

TEST(Angles, DirectionVectors)
{
    // Yaw 0 faces +y; positive yaw turns towards -x.
    expectNear(forwardVector(0, 0), 0, 1, 0, 1e-4f);
    expectNear(forwardVector(90, 0), -1, 0, 0, 1e-4f);
    expectNear(forwardVector(0, 90), 0, 0, 1, 1e-4f);
    expectNear(rightVector(0), 1, 0, 0, 1e-4f);
    expectNear(rightVector(90), 0, 1, 0, 1e-4f);
}

TEST(Angles, HeadingAndElevation)
{
    EXPECT_NEAR(headingOf(0, -1), 0.0f, 1e-3f);
    EXPECT_NEAR(headingOf(1, -1), 45.0f, 1e-2f);
    EXPECT_NEAR(headingOf(0, 1), 180.0f, 1e-2f);
    EXPECT_NEAR(headingOf(1, 1), 135.0f, 1e-2f);
    EXPECT_NEAR(headingOf(-1, 1), -135.0f, 1e-2f);
    // A zero offset does not divide by zero.
    EXPECT_TRUE(std::isfinite(headingOf(0, 0)));
    EXPECT_NEAR(elevationOf(1, 1), -45.0f, 1e-2f);
}

TEST(ScreenRay, UnprojectInvertsProject)
{
    CameraMatrices m;
    // A simple perspective: near 1, far 100, 90 degree field of view, camera at the origin.
    const double n = 1, f = 100;
    // Column-major order as in OpenGL: the -1 at index 11 makes w equal to -z.
    double p[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    std::copy(p, p + 16, m.projection);
    m.viewport[2] = 800;
    m.viewport[3] = 600;
    double wx, wy, wz;
    ASSERT_TRUE(projectPoint(m, CVec3(3, -2, -10), &wx, &wy, &wz));
    CVec3 back;
    ASSERT_TRUE(unprojectPoint(m, wx, wy, wz, &back));
    expectNear(back, 3, -2, -10, 1e-3f);

    CVec3 nearEnd, farEnd;
    // (400, 300) is the centre of the viewport, so the ray runs along the view axis from z = -1 to
    // z = -100.
    ASSERT_TRUE(screenPointToRay(m, 400, 300, &nearEnd, &farEnd));
    expectNear(nearEnd, 0, 0, -1, 1e-4f);
    expectNear(farEnd, 0, 0, -100, 1e-2f);
}
