/*
 * Checks the geometry behind the edit handles around a centre point c. One chain turns a widget
 * position into a picked axis or plane, then into a point on that constraint; another turns the
 * start and end of a drag into scale factors or an angle. The picking and constraint tests aim by
 * projecting world points through a shared Top view, so no pixel position is written by hand.
 */
#include "model/edit/EditHandles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TopView {
    ViewCamera camera;
    CameraMatrices m;
    TopView()
    {
        camera.reset(ViewTop);
        m = camera.matrices(400, 400, true);
    }
    // ASSERT_TRUE needs a void function, hence the out parameters. A failure leaves only widget,
    // and the calling test goes on with x and y.
    void widget(const CVec3 &p, double *x, double *y) const { ASSERT_TRUE(projectToWidget(m, p, x, y)); }
};

} // namespace

TEST(EditHandles, PicksAxesWithinFivePixelsAndPlanesInside)
{
    TopView v;
    const CVec3 c;
    double x = 0, y = 0;
    v.widget(CVec3(0.7f, 0.0f, 0.0f), &x, &y);
    // The x axis runs horizontally here, so the shift in y is the distance from it.
    EXPECT_EQ(pickHandle(v.m, v.camera.eye, c, x, y + 4.0), AxisX);
    EXPECT_EQ(pickHandle(v.m, v.camera.eye, c, x, y + 6.0), AxisNone);
    v.widget(CVec3(0.0f, 0.6f, 0.0f), &x, &y);
    EXPECT_EQ(pickHandle(v.m, v.camera.eye, c, x + 3.0, y), AxisY);
    // Inside the xy triangle, away from the axes.
    v.widget(CVec3(0.15f, 0.15f, 0.0f), &x, &y);
    EXPECT_EQ(pickHandle(v.m, v.camera.eye, c, x, y), AxisXY);
    // The view shows about 3.31 units on 400 pixels, so this point is some 48 pixels from either
    // axis.
    v.widget(CVec3(0.4f, 0.4f, 0.0f), &x, &y);
    EXPECT_EQ(pickHandle(v.m, v.camera.eye, c, x, y), AxisNone);
}

TEST(EditHandles, NearestMiddlePointWinsAmongAxes)
{
    // From the top, z projects onto c itself: a click at c hits x, y and z; z's middle point
    // (c + 0.5 z) is nearest to the eye above.
    TopView v;
    double x = 0, y = 0;
    v.widget(CVec3(), &x, &y);
    EXPECT_EQ(pickHandle(v.m, v.camera.eye, CVec3(), x, y), AxisZ);
}

TEST(EditHandles, AxisConstraintFollowsOnlyItsAxis)
{
    TopView v;
    const CVec3 c(1.0f, 1.0f, 0.0f);
    double x = 0, y = 0;
    v.widget(CVec3(2.5f, 1.7f, 0.0f), &x, &y);
    CVec3 p;
    ASSERT_TRUE(constraintPoint(v.m, AxisX, c, x, y, &p));
    EXPECT_NEAR(p.x, 2.5f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    // Only the x part of the offset counts, 2.5 - 0.2 = 2.3; y and z stay those of c.
    const CVec3 moved = followConstraint(AxisX, c, p, CVec3(-0.2f, 0.3f, 0.1f));
    EXPECT_NEAR(moved.x, 2.3f, 1e-3f);
    EXPECT_FLOAT_EQ(moved.y, 1.0f);
    EXPECT_FLOAT_EQ(moved.z, 0.0f);
}

TEST(EditHandles, ScaleFactorsStayFiniteAtZeroOffset)
{
    const CVec3 c(1.0f, 2.0f, 3.0f);
    // The drag starts level with c in x, so the ratio would be 3 / 0; the factor falls back to 1.
    const CVec3 f = dragScaleFactors(AxisX, c, CVec3(1.0f, 5.0f, 5.0f), CVec3(4.0f, 5.0f, 5.0f));
    EXPECT_FLOAT_EQ(f.x, 1.0f);
    EXPECT_FLOAT_EQ(f.y, 1.0f);
    EXPECT_FLOAT_EQ(f.z, 1.0f);
    // Measured from c, x goes from 1 to 2 and y from 2 to 1, giving 2 and 0.5.
    const CVec3 g = dragScaleFactors(AxisXY, c, CVec3(2.0f, 4.0f, 0.0f), CVec3(3.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(g.x, 2.0f);
    EXPECT_FLOAT_EQ(g.y, 0.5f);
    EXPECT_FLOAT_EQ(g.z, 1.0f);
    EXPECT_FLOAT_EQ(safeRatio(3.0, 0.0), 1.0f);
    // Crossing c along an axis turns that factor negative.
    const CVec3 h = planeScaleFactors(AxisXY, CVec3(), CVec3(1.0f, 1.0f, 0.0f), CVec3(-2.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(h.x, -2.0f);
    EXPECT_FLOAT_EQ(h.y, 2.0f);
}

TEST(EditHandles, PlaneAnglesMatchTheDocumentsRotation)
{
    const CVec3 c;
    EXPECT_NEAR(planeAngle(AxisXY, c, CVec3(0, 1, 0)) - planeAngle(AxisXY, c, CVec3(1, 0, 0)), 1.5708f, 1e-4f);
    // The yz angle turns from y towards z, the zx angle from z towards x.
    EXPECT_NEAR(planeAngle(AxisYZ, c, CVec3(0, 0, 1)), 1.5708f, 1e-4f);
    EXPECT_NEAR(planeAngle(AxisZX, c, CVec3(1, 0, 0)), 1.5708f, 1e-4f);
}
