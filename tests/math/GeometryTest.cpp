#include "math/SegmentTests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>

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

namespace {

// Segment pairs for the capsule test, drawn the same way on every machine.
class PairDraw {
public:
    explicit PairDraw(unsigned seed) : m_engine(seed) {}
    float between(float low, float high) { return low + (high - low) * float(double(m_engine()) / 4294967295.0); }
    CVec3 direction()
    {
        for (;;) {
            const CVec3 v(between(-1, 1), between(-1, 1), between(-1, 1));
            const float length = v.length();
            if (length > 0.1f && length <= 1.0f)
                return v.scaled(1.0f / length);
        }
    }

private:
    std::mt19937 m_engine;
};

struct PairCase {
    CVec3 p1, q1, p2, q2;
    float radius;
};

// Whether the test with its early answer says what the full test says, to the bit of the point.
bool sameAnswer(const PairCase &c)
{
    CVec3 fast(-7, -7, -7), full(-7, -7, -7);
    const bool a = segmentHitsSegment(c.p1, c.q1, c.p2, c.q2, c.radius, &fast);
    const bool b = segmentHitsSegmentInFull(c.p1, c.q1, c.p2, c.q2, c.radius, &full);
    return a == b && std::memcmp(&fast, &full, sizeof fast) == 0;
}

} // namespace

TEST(SegmentSegment, EarlyAnswerIsTheFullTestsAnswer)
{
    PairDraw draw(20240611u);
    int hits = 0, misses = 0, failures = 0;
    const auto check = [&](const PairCase &c) {
        CVec3 point;
        (segmentHitsSegmentInFull(c.p1, c.q1, c.p2, c.q2, c.radius, &point) ? hits : misses) += 1;
        if (!sameAnswer(c) && ++failures <= 5)
            ADD_FAILURE() << "p1 " << c.p1.x << ' ' << c.p1.y << ' ' << c.p1.z << " q1 " << c.q1.x << ' ' << c.q1.y
                          << ' ' << c.q1.z << " p2 " << c.p2.x << ' ' << c.p2.y << ' ' << c.p2.z << " q2 " << c.q2.x
                          << ' ' << c.q2.y << ' ' << c.q2.z << " radius " << c.radius;
    };
    // Steps of bullets round capsules of units, near the origin and far from it.
    for (const float base : {0.0f, 700.0f, 30000.0f})
        for (int i = 0; i < 20000; ++i) {
            const CVec3 at(base + draw.between(-60, 60), base + draw.between(-60, 60), draw.between(-30, 30));
            const CVec3 centre(base, base, 0);
            const CVec3 step = draw.direction().scaled(draw.between(0.1f, 8));
            const CVec3 half = draw.direction().scaled(draw.between(0.5f, 20));
            check({at, at.plus(step), centre.minus(half), centre.plus(half), draw.between(0.5f, 15)});
        }
    // Closest points placed just inside and just outside the widened ends, at gaps just inside
    // and outside the radius: where the early answer's slack is all that decides. Every other
    // pair's lines run near to parallel seen from above, where the full test's plane is a poor
    // one to solve in, though they cross at a good angle.
    for (int i = 0; i < 80000; ++i) {
        const CVec3 d1 = draw.direction().scaled(draw.between(0.2f, 6));
        CVec3 d2 = draw.direction().scaled(draw.between(1, 40));
        if (i % 2 == 1) {
            const float lean = std::pow(10.0f, draw.between(-6, -0.5f)) * draw.between(-1, 1);
            d2 = CVec3(d1.x - d1.y * lean, d1.y + d1.x * lean, draw.between(-6, 6)).scaled(draw.between(-6, 6));
        }
        const float l1 = d1.length(), l2 = d2.length(), radius = draw.between(0.3f, 15);
        const float miss = std::pow(10.0f, draw.between(-5, 0)) * (draw.between(0, 1) < 0.5f ? -1.0f : 1.0f);
        const int end = int(draw.between(0, 4));
        float s = draw.between(-radius / l1, 1 + radius / l1), t = draw.between(-radius / l2, 1 + radius / l2);
        if (end == 0)
            s = -(radius + miss) / l1;
        else if (end == 1)
            s = 1 + (radius + miss) / l1;
        else if (end == 2)
            t = -(radius + miss) / l2;
        else
            t = 1 + (radius + miss) / l2;
        const CVec3 normal = d1.cross(d2).normalized();
        const float gap = radius * draw.between(0.9f, 1.1f);
        const CVec3 p1(draw.between(-500, 500), draw.between(-500, 500), draw.between(-50, 50));
        const CVec3 p2 = p1.plus(d1.scaled(s)).minus(d2.scaled(t)).plus(normal.scaled(gap));
        check({p1, p1.plus(d1), p2, p2.plus(d2), radius});
    }
    // Lines near to parallel, in the x-y plane and out of it.
    for (int i = 0; i < 20000; ++i) {
        const CVec3 d1 = draw.direction().scaled(draw.between(0.5f, 6));
        const float tilt = std::pow(10.0f, draw.between(-6, -0.5f));
        const CVec3 d2 = d1.plus(draw.direction().scaled(d1.length() * tilt)).scaled(draw.between(-8, 8));
        const CVec3 p1(draw.between(-100, 100), draw.between(-100, 100), draw.between(-10, 10));
        const CVec3 p2 = p1.plus(CVec3(draw.between(-30, 30), draw.between(-30, 30), draw.between(-5, 5)));
        check({p1, p1.plus(d1), p2, p2.plus(d2), draw.between(0.5f, 15)});
    }
    // Degenerate pairs: no length, exactly parallel, far beyond the map, no numbers.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const PairCase &c : std::initializer_list<PairCase>{
             {{0, 0, 0}, {0, 0, 0}, {-5, 1, 0}, {5, 1, 0}, 2},
             {{0, 0, 0}, {3, 0, 0}, {1, 1, 0}, {1, 1, 0}, 2},
             {{0, 0, 0}, {3, 0, 0}, {-5, 1, 0}, {5, 1, 0}, 2},
             {{0, 0, 0}, {3, 0, 0}, {50, 1, 0}, {60, 1, 0}, 2},
             {{1e12f, 0, 0}, {1e12f + 1e6f, 5e5f, 0}, {0, -1e12f, 0}, {1, 1e12f, 0}, 2},
             {{nan, 0, 0}, {3, 0, 0}, {50, -1, 0}, {50, 1, 0}, 2},
             {{0, 0, 0}, {3, 0, 0}, {50, -1, 0}, {50, 1, 0}, nan},
             {{0, 0, 0}, {3, 0, 0}, {50, -1, 0}, {50, 1, 0}, inf},
             {{0, 0, 0}, {3, 0, 0}, {inf, -1, 0}, {50, 1, 0}, 2},
             {{0, 0, 0}, {3, 1e-7f, 0}, {50, -1e-7f, 0}, {50, 1e-7f, 0}, 1e-6f},
         })
        check(c);
    EXPECT_EQ(failures, 0);
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(hits, 10000);
    EXPECT_GT(misses, 10000);
}
