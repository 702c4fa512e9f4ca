// The quads of the six types: sizes, colours and frames over the life, halos as far as they
// are seen, trails and ribbons between their pieces, discs and beams along their direction.
#include "EffectFixture.h"

#include <cmath>

using namespace fx;

namespace {

CVec3 at(const EffectVertex &v)
{
    return {v.x, v.y, v.z};
}

// Half the diagonal of a square quad over √2: its half-size.
float halfSize(const EffectQuad &q)
{
    return distance(at(q.corners[0]), at(q.corners[2])) / 2.0f / std::sqrt(2.0f);
}

} // namespace

TEST(EffectQuads, BillboardsFaceTheCameraAndBlendOverTheirLife)
{
    Fixture f;
    GraphicEffectDefinition &d = f.define(3, 10);
    d.radius = 2.0f;
    d.twocolors = true;
    d.r = 1, d.g = 0, d.b = 0, d.a = 1;
    d.r2 = 0, d.g2 = 0, d.b2 = 1, d.a2 = 0;
    d.twosizes = true;
    d.size = 1.0f;
    d.size2 = 3.0f;
    d.uframe = 4, d.vframe = 2, d.framecount = 8;
    GraphicEffectDefinition &plain = f.define(3, 10); // 1
    plain.a = 0.8f;
    f.table.spawnEffect(0, CVec3(0, 0, 0), CVec3());
    f.table.spawnEffect(1, CVec3(0, 0, 0), CVec3());
    for (int i = 0; i < 3; ++i)
        f.frame();
    // Life 6 of 10 at the fourth frame: f = 0.6.
    const auto quads = f.frame();
    ASSERT_EQ(quads.size(), 2u);
    const EffectQuad &q = quads[0];
    EXPECT_EQ(q.type, 3);
    EXPECT_NEAR(q.corners[0].r, 0.6f, 1e-5f);
    EXPECT_NEAR(q.corners[0].b, 0.4f, 1e-5f);
    EXPECT_NEAR(q.corners[0].a, 0.6f, 1e-5f);
    EXPECT_NEAR(halfSize(q), 2.0f * (0.4f * 3.0f + 0.6f * 1.0f), 1e-4f);
    // The camera looks along +x with z up: the quad lies in the y-z plane.
    for (const EffectVertex &v : q.corners)
        EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    // Frame trunc(0.6 × 8) = 4: column 0, row 1 of the 4 × 2 sheet; the first corner is (1, 1).
    EXPECT_NEAR(q.corners[0].u, 0.25f, 1e-6f);
    EXPECT_NEAR(q.corners[0].v, 1.0f, 1e-6f);
    EXPECT_NEAR(q.corners[2].u, 0.0f, 1e-6f);
    EXPECT_NEAR(q.corners[2].v, 0.5f, 1e-6f);
    // One colour: its alpha fades with the life.
    EXPECT_NEAR(quads[1].corners[0].a, 0.8f * 0.6f, 1e-5f);
    EXPECT_NEAR(halfSize(quads[1]), 1.0f, 1e-5f);
}

TEST(EffectQuads, RotatingQuadsTurnAboutTheViewingDirection)
{
    Fixture f;
    GraphicEffectDefinition &d = f.define(3, 100);
    d.rotatespeed = 1.5f;
    f.table.spawnEffect(0, CVec3(), CVec3());
    // Life 60: turned by 90 degrees. The first corner, +U - R unturned, is (0, 1, 1) with the
    // camera on -x looking along +x (right is -y).
    for (int i = 0; i < 39; ++i)
        f.frame();
    const auto quads = f.frame();
    ASSERT_EQ(quads.size(), 1u);
    const CVec3 first = at(quads[0].corners[0]);
    EXPECT_NEAR(first.x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(first.y), 1.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(first.z), 1.0f, 1e-4f);
    EXPECT_FALSE(first.y > 0 && first.z > 0) << "no longer where it started";
}

TEST(EffectQuads, AHaloShrinksWithTheSquareOfWhatIsSeen)
{
    Fixture f;
    GraphicEffectDefinition &d = f.define(1, 100);
    d.radius = 4.0f;
    d.halosamplesize = 200;
    int askedSize = 0;
    float seen = 1.0f;
    f.haloVisibility = [&](const CVec3 &, int size) {
        askedSize = size;
        return seen;
    };
    f.table.spawnEffect(0, CVec3(), CVec3());
    auto quads = f.frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(halfSize(quads[0]), 4.0f, 1e-4f);
    EXPECT_EQ(askedSize, EffectTable::kMaxHaloSampleSize) << "the sample square is limited";
    seen = 0.5f;
    quads = f.frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(halfSize(quads[0]), 1.0f, 1e-4f) << "half seen: a quarter of the size";
    seen = 0.0f;
    EXPECT_TRUE(f.frame().empty());
}

TEST(EffectQuads, DiscsLieAcrossTheirDirection)
{
    Fixture f;
    f.define(5, 10).radius = 2.0f;
    f.table.spawnEffect(0, CVec3(), CVec3(0, 0, 1));  // straight up
    f.table.spawnEffect(0, CVec3(), CVec3(0, 0, -3)); // straight down
    f.table.spawnEffect(0, CVec3(), CVec3(1, 0, 0));  // sideways
    const auto quads = f.frame();
    ASSERT_EQ(quads.size(), 1u) << "a disc along z has no extent";
    for (const EffectVertex &v : quads[0].corners)
        EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(halfSize(quads[0]), 2.0f, 1e-4f);
}

TEST(EffectQuads, BeamsRunFromTheirStartAlongTheirDirection)
{
    Fixture f;
    GraphicEffectDefinition &d = f.define(4, 10);
    d.w = 0.5f;
    d.h = 3.0f;
    f.table.spawnEffect(0, CVec3(0, 1, 0), CVec3(0, 0, 10));
    const auto quads = f.frame();
    ASSERT_EQ(quads.size(), 1u);
    const auto &c = quads[0].corners;
    // Length 2 × h, half-width w, across the line of sight (the camera looks along +x).
    EXPECT_NEAR(at(c[0]).plus(at(c[1])).scaled(0.5f).z, 0.0f, 1e-5f);
    EXPECT_NEAR(at(c[2]).plus(at(c[3])).scaled(0.5f).z, 6.0f, 1e-5f);
    EXPECT_NEAR(distance(at(c[0]), at(c[1])), 1.0f, 1e-5f);
}

TEST(EffectQuads, TrailPiecesShareTheirEdgesAndBlendColours)
{
    Fixture f;
    GraphicEffectDefinition &d = f.define(2, 10);
    d.radius = 0.5f;
    const std::vector<ModelMarkerPoint> point{{0, CVec3(), CVec3()}};
    std::array<int, 1> refs{-1};
    EffectPlacement owner;
    const auto moveTo = [&](float y) {
        owner.position = CVec3(0, y, 0);
        f.table.attachEffects(point, owner, refs);
    };
    // A piece is laid where the point is once the newest piece's point has gone 0.5 or more
    // from where that piece was laid; until then the newest piece stretches to the point.
    moveTo(0);
    const int oldest = refs[0];
    moveTo(2);
    f.frame();
    f.frame();
    moveTo(2); // the second piece, laid at y 2
    moveTo(3);
    f.frame();
    moveTo(3); // the third, at y 3
    moveTo(3.2f);
    const auto quads = f.frame();
    ASSERT_EQ(quads.size(), 3u);
    // The oldest runs from its laid end (y 0) to the next one's (y 2); its far side takes
    // the younger piece's colour.
    const auto &old = quads[0].corners;
    EXPECT_EQ(quads[0].type, 2);
    EXPECT_NEAR(old[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(old[2].y, 2.0f, 1e-5f);
    EXPECT_NEAR(distance(at(old[0]), at(old[1])), 1.0f, 1e-5f);
    EXPECT_LT(old[0].a, old[2].a) << "older, fainter";
    // The next piece starts on the same edge.
    const auto &mid = quads[1].corners;
    EXPECT_NEAR(distance(at(mid[0]), at(old[3])), 0.0f, 1e-5f);
    EXPECT_NEAR(distance(at(mid[1]), at(old[2])), 0.0f, 1e-5f);
    // The newest, without a next piece, runs from its end to its start at the point.
    const auto &head = quads[2].corners;
    EXPECT_NEAR(head[0].y, 3.0f, 1e-5f);
    EXPECT_NEAR(head[2].y, 3.2f, 1e-5f);
    EXPECT_EQ(f.table.instance(oldest)->chain, refs[0] - 1);
}

TEST(EffectQuads, ARibbonNeedsItsNextPiece)
{
    Fixture f;
    GraphicEffectDefinition &d = f.define(6, 10);
    d.radius = 0.4f;
    d.direction = true;
    const std::vector<ModelMarkerPoint> point{{0, CVec3(), CVec3(0, 0, 1)}};
    std::array<int, 1> refs{-1};
    EffectPlacement owner;
    f.table.attachEffects(point, owner, refs);
    EXPECT_TRUE(f.frame().empty()) << "a lone ribbon piece";
    owner.position = CVec3(0, 1, 0);
    f.table.attachEffects(point, owner, refs);
    const auto quads = f.frame();
    ASSERT_EQ(quads.size(), 1u);
    const auto &c = quads[0].corners;
    EXPECT_NEAR(c[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(c[1].z, 0.4f, 1e-5f) << "the edge is radius long, whatever the size";
    EXPECT_NEAR(c[2].y, 1.0f, 1e-5f);
    EXPECT_NEAR(c[2].z, 0.4f, 1e-5f);
    EXPECT_NEAR(c[3].z, 0.0f, 1e-5f);
}
