#include "model/edit/MapperDrag.h"
#include "model/edit/ViewCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A flat frame of three selected vertices around c = (0.5, 0.5, 0.1), seen by the mapper's
// Top camera in a square view; drag steps go between the window points of world points.
struct Frame {
    CMyModel model;
    ViewCamera camera;
    CameraMatrices m;
    Frame()
    {
        camera.reset(ViewTop);
        m = camera.matrices(400, 400, true);
        model.addVertex(1.5f, 0.5f, 0.1f); // c + (1, 0)
        model.addVertex(0.5f, 1.5f, 0.1f); // c + (0, 1)
        model.addVertex(-0.5f, -0.5f, 0.1f);
        for (const auto &v : model.vertices)
            v->selected = true;
        model.coordinate = CMyVector(0.5f, 0.5f, 0.1f);
    }
    CVec3 c() const { return model.coordinate.position(); }
    void window(const CVec3 &p, double *x, double *y) const { ASSERT_TRUE(projectToWidget(m, p, x, y)); }
    // One step from the window point of c + from to that of c + to (offsets in the x-y plane).
    MapperDragStep step(int editMode, GLEditAxis handle, CVec3 from, CVec3 to)
    {
        MapperDragStep s;
        s.matrices = m;
        s.look = camera.centre.minus(camera.eye);
        s.editMode = editMode;
        s.handle = handle;
        window(c().plus(from), &s.previousX, &s.previousY);
        window(c().plus(to), &s.x, &s.y);
        s.grabOffset = mapperGrabOffset(m, s.look, handle, c(), s.previousX, s.previousY);
        return s;
    }
    CVec3 at(int i) const { return model.vertices[size_t(i)]->position(); }
};

void expectNear(const CVec3 &a, const CVec3 &b, const char *what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(MapperDrag, MoveFollowsTheHandlesConstraint)
{
    const struct {
        GLEditAxis handle;
        CVec3 from, to, cChange;
    } cases[] = {
        {AxisX, {0.8f, 0, 0}, {1.1f, 0.4f, 0}, {0.3f, 0, 0}},          // only x follows
        {AxisY, {0, 0.8f, 0}, {-0.2f, 0.5f, 0}, {0, -0.3f, 0}},        // only y follows
        {AxisXY, {0.1f, 0.1f, 0}, {0.4f, -0.1f, 0}, {0.3f, -0.2f, 0}}, // both, c.z kept
    };
    for (const auto &k : cases) {
        Frame f;
        const CVec3 c0 = f.c(), v0 = f.at(0);
        const MapperDragStep s = f.step(0, k.handle, k.from, k.to);
        ASSERT_TRUE(mapperLeftDrag(f.model, s)) << int(k.handle);
        expectNear(f.c(), c0.plus(k.cChange), "c");
        expectNear(f.at(0), v0.plus(k.cChange), "the selection moves with c");
    }
    // The z axis and the upright plane handles can be grabbed but move nothing.
    for (GLEditAxis handle : {AxisZ, AxisYZ, AxisZX, AxisNone}) {
        Frame f;
        EXPECT_FALSE(mapperLeftDrag(f.model, f.step(0, handle, {0, 0, 0}, {0.5f, 0.5f, 0})));
        expectNear(f.at(0), {1.5f, 0.5f, 0.1f}, "unchanged");
    }
}

TEST(MapperDrag, RotationIsMeasuredInTheXYPlaneWhateverTheHandle)
{
    // A quarter turn counter-clockwise on the xy handle turns the frame about z.
    Frame f;
    ASSERT_TRUE(mapperLeftDrag(f.model, f.step(1, AxisXY, {0.2f, 0, 0}, {0, 0.2f, 0})));
    expectNear(f.at(0), {0.5f, 1.5f, 0.1f}, "c + x goes to c + y");
    expectNear(f.at(1), {-0.5f, 0.5f, 0.1f}, "c + y goes to c - x");

    // The same mouse path on the x handle turns about x by that angle: c + y tips up to c + z.
    Frame g;
    ASSERT_TRUE(mapperLeftDrag(g.model, g.step(1, AxisX, {0.8f, 0, 0}, {0, 0.8f, 0})));
    expectNear(g.at(1), {0.5f, 0.5f, 1.1f}, "about x");
    expectNear(g.at(0), {1.5f, 0.5f, 0.1f}, "c + x lies on the axis");

    // Crossing the negative x axis is a small turn, not nearly a whole one.
    const CVec3 c;
    EXPECT_NEAR(mapperTurnAngle(c, {-1, 0.01f, 0}, {-1, -0.01f, 0}), 0.02f, 1e-3);
    EXPECT_NEAR(mapperTurnAngle(c, {-1, -0.01f, 0}, {-1, 0.01f, 0}), -0.02f, 1e-3);
}

TEST(MapperDrag, ScaleFactorsComeFromTheXYPlane)
{
    const struct {
        GLEditAxis handle;
        CVec3 from, to;
        float fx, fy;
    } cases[] = {
        {AxisX, {0.4f, 0, 0}, {0.8f, 0.3f, 0}, 2.0f, 1.0f},
        {AxisY, {0, 0.4f, 0}, {0.2f, -0.2f, 0}, 1.0f, -0.5f},
        {AxisXY, {0.1f, 0.2f, 0}, {0.3f, 0.1f, 0}, 3.0f, 0.5f},
    };
    for (const auto &k : cases) {
        Frame f;
        ASSERT_TRUE(mapperLeftDrag(f.model, f.step(2, k.handle, k.from, k.to))) << int(k.handle);
        expectNear(f.at(0), {0.5f + k.fx, 0.5f, 0.1f}, "c + x");
        expectNear(f.at(1), {0.5f, 0.5f + k.fy, 0.1f}, "c + y");
    }
    // A drag that starts on c's own line gives no factor to divide by: the frame stays finite.
    Frame f;
    ASSERT_TRUE(mapperLeftDrag(f.model, f.step(2, AxisXY, {0, 0.2f, 0}, {0.3f, 0.4f, 0})));
    expectNear(f.at(0), {1.5f, 0.5f, 0.1f}, "x factor 1");
    expectNear(f.at(1), {0.5f, 2.5f, 0.1f}, "y factor 2");
}

TEST(MapperDrag, RightDragScalesOnlyInScaleModeWithAFrameHandle)
{
    // x (or y) handle: uniform, by the window distances from c.
    Frame f;
    ASSERT_TRUE(mapperRightDrag(f.model, f.step(2, AxisY, {0.3f, 0.4f, 0}, {0.6f, 0.8f, 0})));
    expectNear(f.at(0), {2.5f, 0.5f, 0.1f}, "twice as far");
    expectNear(f.at(1), {0.5f, 2.5f, 0.1f}, "twice as far");

    // xy handle: one ratio, negated along the axis that the point crossed.
    Frame g;
    ASSERT_TRUE(mapperRightDrag(g.model, g.step(2, AxisXY, {0.3f, 0.4f, 0}, {-0.6f, 0.8f, 0})));
    expectNear(g.at(0), {-1.5f, 0.5f, 0.1f}, "x by -2");
    expectNear(g.at(1), {0.5f, 2.5f, 0.1f}, "y by 2");

    for (int mode = 0; mode < 5; ++mode)
        for (GLEditAxis handle : {AxisNone, AxisX, AxisY, AxisZ, AxisXY, AxisYZ, AxisZX}) {
            const bool scales = mode == 2 && (handle == AxisX || handle == AxisY || handle == AxisXY);
            EXPECT_EQ(mapperRightDragScales(mode, handle), scales) << mode << " " << int(handle);
        }
    // Starting on c itself scales by 1.
    Frame k;
    ASSERT_TRUE(mapperRightDrag(k.model, k.step(2, AxisX, {0, 0, 0}, {0.5f, 0, 0})));
    expectNear(k.at(0), {1.5f, 0.5f, 0.1f}, "factor 1");
}

TEST(MapperDrag, MirrorAndAlignDoNothingWhileDragging)
{
    for (int mode : {3, 4}) {
        Frame f;
        EXPECT_FALSE(mapperLeftDrag(f.model, f.step(mode, AxisX, {0.5f, 0, 0}, {0.9f, 0.2f, 0})));
        expectNear(f.at(0), {1.5f, 0.5f, 0.1f}, "unchanged");
        expectNear(f.c(), {0.5f, 0.5f, 0.1f}, "c unchanged");
    }
}

TEST(MapperDrag, AHandleSeenEndOnHasNoMovePlane)
{
    // Looking along x there is no plane that holds the x axis and faces the camera.
    const CameraMatrices m = ViewCamera().matrices(400, 400, true);
    CVec3 out;
    EXPECT_FALSE(mapperMovePoint(m, {1, 0, 0}, AxisX, {}, 200, 200, &out));
    const CVec3 offset = mapperGrabOffset(m, {1, 0, 0}, AxisX, {3, 4, 5}, 200, 200);
    EXPECT_EQ(offset.length(), 0.0f);
}

} // namespace
