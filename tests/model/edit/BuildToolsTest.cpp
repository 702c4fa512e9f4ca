/*
 * Exercises BuildPending, which turns vertex picks into surfaces and mouse drags into whole
 * primitives. Picks collect in a pending list until they complete a surface or a wrong pick
 * empties it. A primitive is started at the press point, reshaped as the mouse moves and then
 * finished. The tests check counts, corner order, shared vertices and the direction of the
 * normals.
 */
#include "model/edit/BuildPending.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Places the vertices on the unit circle one radian apart, so no two coincide and no three lie on
// a line; triangles made from them have a real area.
void withVertices(CMyModel &model, int n)
{
    for (int i = 0; i < n; ++i)
        model.addVertex(std::cos(float(i)), std::sin(float(i)), 0.0f);
}

// Compares addresses, not coordinates: neighbouring surfaces must use the same vertex object, so
// that moving it moves both.
bool samePoint(const CMyVector *a, const CMyVector *b)
{
    return a == b;
}

} // namespace

// Picks 0, 1, 2, 3 give the triangles (0, 1, 2) and (2, 3, 0). The shared edge runs 2 to 0 in the
// first and 0 to 2 in the second, which keeps both facing the same way.
TEST(BuildTools, QuadAddsTwoSurfacesSharingTheDiagonal)
{
    CMyModel model;
    withVertices(model, 4);
    BuildPending pending;
    for (int v : {0, 1, 2})
        EXPECT_EQ(pending.connect(model, 2, v), BuildPending::Pick::Collected);
    EXPECT_EQ(pending.connect(model, 2, 3), BuildPending::Pick::SurfaceAdded);
    ASSERT_EQ(model.surfaceCount(), 2);
    const CMySurface &a = *model.surfaces[0], &b = *model.surfaces[1];
    EXPECT_EQ(a.vertex[0]->index, 0);
    EXPECT_EQ(a.vertex[2]->index, 2);
    EXPECT_TRUE(samePoint(b.vertex[0], a.vertex[2]));
    EXPECT_TRUE(samePoint(b.vertex[2], a.vertex[0]));
    EXPECT_EQ(b.vertex[1]->index, 3);
    EXPECT_EQ(pending.count(), 0);
}

// Picking the same vertex twice and picking no vertex (-1) both discard what was collected, and
// the freed slot goes back to -1.
TEST(BuildTools, WrongPicksEmptyTheList)
{
    CMyModel model;
    withVertices(model, 4);
    BuildPending pending;
    pending.connect(model, 1, 0);
    EXPECT_EQ(pending.connect(model, 1, 0), BuildPending::Pick::Wrong);
    EXPECT_EQ(pending.count(), 0);
    pending.connect(model, 1, 0);
    EXPECT_EQ(pending.connect(model, 1, -1), BuildPending::Pick::Wrong);
    EXPECT_EQ(pending.pending[0], -1);
    EXPECT_EQ(model.surfaceCount(), 0);
}

// The first pick is the hub. Five picks give three triangles, one for each pick from the third on.
// Picking vertex 1 again joins the last rim vertex to the first as (0, 4, 1) and ends the fan.
TEST(BuildTools, FanAddsFromTheThirdPickAndClosesOnTheSecond)
{
    CMyModel model;
    withVertices(model, 5);
    BuildPending pending;
    for (int v : {0, 1, 2, 3, 4})
        pending.connect(model, 3, v);
    EXPECT_EQ(model.surfaceCount(), 3);
    EXPECT_EQ(pending.connect(model, 3, 1), BuildPending::Pick::SurfaceAdded);
    ASSERT_EQ(model.surfaceCount(), 4);
    const CMySurface &last = *model.surfaces[3];
    EXPECT_EQ(last.vertex[0]->index, 0);
    EXPECT_EQ(last.vertex[1]->index, 4);
    EXPECT_EQ(last.vertex[2]->index, 1);
    EXPECT_EQ(pending.count(), 0);
}

// A polygon adds only vertices, one more than its first parameter: 3 gives 4 and 90 gives 91. The
// ring's counts fit the product of the second and third parameters plus one, as in 3 * 3 + 1 = 10
// and 30 * 30 + 1 = 901.
TEST(BuildTools, PrimitiveCounts)
{
    const PrimitiveParams p{3, 3, 3, 1};
    struct Case {
        int kind, vertices, surfaces;
    };
    for (const Case c : {Case{PrimitiveSphere, 6, 6}, Case{PrimitiveCylinder, 8, 12}, Case{PrimitiveRing, 10, 18},
                         Case{PrimitivePolygon, 4, 0}}) {
        SCOPED_TRACE(c.kind);
        CMyModel model;
        BuildPending pending;
        ASSERT_TRUE(pending.startPrimitive(model, c.kind, p, viewPlaneFor(ViewTop), CVec3(1, 2, 0)));
        pending.shapePrimitive(model, CVec3(2, 2, 0));
        pending.finishPrimitive(model);
        EXPECT_EQ(model.vertexCount(), c.vertices);
        EXPECT_EQ(model.surfaceCount(), c.surfaces);
        EXPECT_FALSE(pending.building());
    }
    // The largest the tools offer fit the list.
    EXPECT_EQ(primitiveVertexCount(PrimitivePolygon, {90, 3, 3, 1}), 91);
    EXPECT_EQ(primitiveVertexCount(PrimitiveSphere, {3, 30, 30, 1}), 843);
    EXPECT_EQ(primitiveVertexCount(PrimitiveCylinder, {3, 30, 30, 1}), 872);
    EXPECT_EQ(primitiveVertexCount(PrimitiveRing, {3, 30, 30, 1}), 901);
}

// The size must be refused before anything is added, so a failed start leaves the model untouched
// and needs no finishPrimitive.
TEST(BuildTools, PrimitiveTooLargeForTheListAddsNothing)
{
    CMyModel model;
    BuildPending pending;
    EXPECT_FALSE(pending.startPrimitive(model, PrimitiveRing, {3, 100, 100, 1}, viewPlaneFor(ViewTop), CVec3()));
    EXPECT_EQ(model.vertexCount(), 0);
    EXPECT_FALSE(pending.building());
}

TEST(BuildTools, SurfacesFaceOutwardsAndFollowTheMouse)
{
    // Every surface of a sphere about the origin faces away from it.
    for (int kind : {int(PrimitiveSphere), int(PrimitiveCylinder), int(PrimitiveRing)}) {
        SCOPED_TRACE(kind);
        CMyModel model;
        BuildPending pending;
        const PrimitiveParams p{3, 8, 6, 3};
        ASSERT_TRUE(pending.startPrimitive(model, kind, p, viewPlaneFor(ViewFront), CVec3()));
        pending.shapePrimitive(model, CVec3(1.0f, 0.0f, 0.0f)); // Front builds in (z, x)
        pending.finishPrimitive(model);
        // First circle vertex points at the mouse (p1 for the cylinder's ring, p2 the sphere's).
        const int first = kind == PrimitiveSphere ? 2 + 2 * 8 : 1;
        if (kind != PrimitiveRing) {
            // With z as the first axis and x as the second, a mouse on +x lies at a quarter turn,
            // pi / 2.
            EXPECT_NEAR(std::atan2(model.vertices[first]->x, model.vertices[first]->z), 1.5708f, 1e-3f);
        }
        for (const auto &s : model.surfaces) {
            const CVec3 centroid = s->centroid();
            if (kind == PrimitiveRing) {
                // Outwards from the tube's circle through the centroid's direction.
                const CVec3 radial = CVec3(centroid.x, 0.0f, centroid.z).normalized();
                // The drag has length 1, so the tube's circle has radius 1 in the plane y = 0. The
                // normal is tested against the direction from that circle, because surfaces on the
                // inner side of the ring face towards the origin.
                const CVec3 core = radial.scaled(1.0f);
                EXPECT_GT(s->faceNormal.dot(centroid.minus(core)), 0.0f);
            } else {
                EXPECT_GT(s->faceNormal.dot(centroid), 0.0f);
            }
        }
    }
}

TEST(BuildTools, ReleaseWithoutDragLeavesVerticesAtThePress)
{
    CMyModel model;
    BuildPending pending;
    ASSERT_TRUE(pending.startPrimitive(model, PrimitiveCylinder, {3, 4, 4, 2}, viewPlaneFor(ViewSide), CVec3(0, 1, 2)));
    pending.finishPrimitive(model);
    for (const auto &v : model.vertices) {
        EXPECT_FLOAT_EQ(v->x, 0.0f);
        EXPECT_FLOAT_EQ(v->y, 1.0f);
        EXPECT_FLOAT_EQ(v->z, 2.0f);
    }
    // All corners coincide, so the surfaces have no area; normalising their zero-length normal
    // must not produce NaN.
    for (const auto &s : model.surfaces)
        EXPECT_TRUE(std::isfinite(s->faceNormal.x));
}
