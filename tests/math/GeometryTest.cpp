#include "math/SegmentTests.h"

#include <gtest/gtest.h>

TEST(SegmentTriangle, CrossingInsideAndOutside)
{
    const CVec3 v0(0, 0, 0), v1(4, 0, 0), v2(0, 4, 0);
    CVec3 hit;
    ASSERT_TRUE(segmentHitsTriangle({1, 1, 5}, {1, 1, -5}, v0, v1, v2, &hit));
    EXPECT_NEAR(hit.x, 1, 1e-5f);
    EXPECT_NEAR(hit.y, 1, 1e-5f);
    EXPECT_NEAR(hit.z, 0, 1e-5f);
    // Same side of the plane: no crossing.
    EXPECT_FALSE(segmentHitsTriangle({1, 1, 5}, {1, 1, 1}, v0, v1, v2, &hit));
    // Crossing the plane outside the triangle.
    EXPECT_FALSE(segmentHitsTriangle({3, 3, 5}, {3, 3, -5}, v0, v1, v2, &hit));
    // Touching the plane with one end counts as crossing.
    EXPECT_TRUE(segmentHitsTriangle({1, 1, 0}, {1, 1, 5}, v0, v1, v2, &hit));
}

TEST(SegmentTriangle, SegmentInThePlaneIsDecidedByTheBarycentricTest)
{
    const CVec3 v0(0, 0, 0), v1(4, 0, 0), v2(0, 4, 0);
    CVec3 hit;
    EXPECT_TRUE(segmentHitsTriangle({1, 1, 0}, {2, 1, 0}, v0, v1, v2, &hit));
    EXPECT_FALSE(segmentHitsTriangle({5, 5, 0}, {6, 5, 0}, v0, v1, v2, &hit));
}

TEST(SegmentTriangle, VerticalTriangleUsesAnotherPlane)
{
    // A triangle in the y-z plane: the x-y determinant is zero, so y-z decides.
    const CVec3 v0(0, 0, 0), v1(0, 4, 0), v2(0, 0, 4);
    CVec3 hit;
    EXPECT_TRUE(segmentHitsTriangle({-1, 1, 1}, {1, 1, 1}, v0, v1, v2, &hit));
    EXPECT_FALSE(segmentHitsTriangle({-1, 3, 3}, {1, 3, 3}, v0, v1, v2, &hit));
}

TEST(SegmentSphere, EntryPointAndEndsInside)
{
    CVec3 hit;
    ASSERT_TRUE(segmentHitsSphere({-10, 0, 0}, {10, 0, 0}, {0, 0, 0}, 2, &hit));
    EXPECT_NEAR(hit.x, -2, 1e-4f);
    // Passing beside the sphere.
    EXPECT_FALSE(segmentHitsSphere({-10, 3, 0}, {10, 3, 0}, {0, 0, 0}, 2, &hit));
    // Stopping short of it.
    EXPECT_FALSE(segmentHitsSphere({-10, 0, 0}, {-5, 0, 0}, {0, 0, 0}, 2, &hit));
    // Starting inside it.
    EXPECT_TRUE(segmentHitsSphere({0.5f, 0, 0}, {10, 0, 0}, {0, 0, 0}, 2, &hit));
}

TEST(SegmentSegment, CapsuleContact)
{
    CVec3 hit;
    // Two crossing segments 0.5 apart in z.
    ASSERT_TRUE(segmentHitsSegment({-5, 0, 0}, {5, 0, 0}, {0, -5, 0.5f}, {0, 5, 0.5f}, 1, &hit));
    EXPECT_NEAR(hit.x, 0, 1e-4f);
    EXPECT_NEAR(hit.y, 0, 1e-4f);
    EXPECT_FALSE(segmentHitsSegment({-5, 0, 0}, {5, 0, 0}, {0, -5, 2}, {0, 5, 2}, 1, &hit));
    // The closest points must lie within the segments, widened by the radius.
    EXPECT_FALSE(segmentHitsSegment({-5, 0, 0}, {-3, 0, 0}, {0, -5, 0.5f}, {0, 5, 0.5f}, 1, &hit));
    EXPECT_TRUE(segmentHitsSegment({-5, 0, 0}, {-0.5f, 0, 0}, {0, -5, 0.5f}, {0, 5, 0.5f}, 1, &hit));
}
