// Effects on the marker points of a model: where the points land, the refresh rules of kept
// effects, trails and ribbons, turrets that fire or not, and releasing a bullet's effects.
#include "EffectFixture.h"

#include <array>

using namespace fx;

namespace {

// Gives a braced list of markers a type, so that the tests can write auto marks = points({...}).
std::vector<ModelMarkerPoint> points(std::initializer_list<ModelMarkerPoint> list)
{
    return std::vector<ModelMarkerPoint>(list);
}

// The tolerance absorbs the rounding of the sines and cosines behind turned points.
void expectNear(const CVec3 &a, const CVec3 &b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

} // namespace

// Turning goes roll, pitch, yaw, and then the owner's position is added. A mount is applied before
// that: its own turn first, then its offset, then the owner. In the last case (1, 0, 0) is
// unchanged by the turret's pitch, moves to (2, 0, 0) with the offset, turns to (0, 2, 0) with the
// owner's yaw and lands at (5, 7, 0).
TEST(EffectAttach, MarkerPointsTurnWithTheirOwnerAndItsTurret)
{
    Fixture f;
    f.define(3, 10);                  // 0: undirected
    f.define(3, 10).direction = true; // 1: the second point gives the direction
    struct Case {
        const char *what;
        EffectPlacement at;
        const EffectMount *mount;
        // p is where (1, 0, 0) lands and q where (1, 0, 1) lands. Their difference is the turned
        // upward direction, which also serves for point 1, as its second point lies 1 above it
        // too.
        CVec3 p, q;
    };
    const EffectMount turret{CVec3(0, 0, 2), 90.0f, 0.0f};
    const EffectMount raised{CVec3(1, 0, 0), 0.0f, 90.0f};
    const Case cases[] = {
        {"yaw turns x to y", {CVec3(10, 0, 0), 90, 0, 0, CVec3(0, 0, 1)}, nullptr, CVec3(10, 1, 0), CVec3(10, 1, 1)},
        {"pitch turns z to -y", {CVec3(), 0, 90, 0, CVec3()}, nullptr, CVec3(1, 0, 0), CVec3(1, -1, 0)},
        {"roll turns x to -z", {CVec3(), 0, 0, 90, CVec3()}, nullptr, CVec3(0, 0, -1), CVec3(1, 0, -1)},
        {"roll, then pitch, then yaw", {CVec3(), 90, 90, 90, CVec3()}, nullptr, CVec3(-1, 0, 0), CVec3(-1, 1, 0)},
        {"turret yaw, then the offset", {CVec3(), 0, 0, 0, CVec3()}, &turret, CVec3(0, 1, 2), CVec3(0, 1, 3)},
        {"turret pitch, then owner yaw", {CVec3(5, 5, 0), 90, 0, 0, CVec3()}, &raised, CVec3(5, 7, 0), CVec3(6, 7, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the effects of the previous case; the definitions stay, so the same two markers
        // can be attached again. The references start at -1 each time, so nothing is taken for an
        // effect to refresh.
        f.table.clear();
        // Point 0 at (1, 0, 0) undirected; point 1 at (0, 1, 0) with its second point 1 above.
        const auto marks = points({{0, CVec3(1, 0, 0), CVec3(1, 0, 1)}, {1, CVec3(0, 1, 0), CVec3(0, 1, 1)}});
        std::array<int, 2> refs{-1, -1};
        if (c.mount)
            f.table.attachMountedEffects(marks, c.at, *c.mount, refs, true);
        else
            f.table.attachEffects(marks, c.at, refs);
        ASSERT_GE(refs[0], 0);
        ASSERT_GE(refs[1], 0);
        const EffectInstance &undirected = *f.table.instance(refs[0]);
        expectNear(undirected.start, c.p);
        // An undirected effect ignores its marker's second point and ends at its start plus the
        // placement's vector.
        expectNear(undirected.end, c.p.plus(c.at.vector));
        const EffectInstance &directed = *f.table.instance(refs[1]);
        expectNear(directed.end.minus(directed.start), c.q.minus(c.p));
    }
}

// The reference list sets the limit, not the model: of 30 markers the first 24 get an effect and
// the others are passed over without an error.
TEST(EffectAttach, StopsAtTheLengthOfTheReferenceList)
{
    Fixture f;
    f.define(3, 10);
    std::vector<ModelMarkerPoint> many(30, ModelMarkerPoint{0, CVec3(), CVec3()});
    std::array<int, 24> refs;
    refs.fill(-1);
    f.table.attachEffects(many, EffectPlacement{}, refs);
    EXPECT_EQ(f.table.count(), 24);
    for (int r : refs)
        EXPECT_GE(r, 0);
}

TEST(EffectAttach, StreamsRefreshesTrailsAndRibbons)
{
    Fixture f;
    f.define(3, 10);                  // 0: a sprite stream
    f.define(3, 10).keep = true;      // 1: kept
    f.define(2, 10);                  // 2: trail
    f.define(6, 10).direction = true; // 3: ribbon
    f.define(3, 10).level = 3;        // 4: above the level, nothing instead
    f.table.effectLevel = 2;
    const auto marks = points({{0, CVec3(), CVec3()},
                               {1, CVec3(), CVec3()},
                               {2, CVec3(), CVec3()},
                               {3, CVec3(), CVec3(0, 0, 1)},
                               {4, CVec3(), CVec3()}});
    // The last reference starts at 7 and not at -1, so that the -1 found afterwards must have been
    // written by attachEffects.
    std::array<int, 5> refs{-1, -1, -1, -1, 7};
    EffectPlacement at;
    f.table.attachEffects(marks, at, refs);
    const std::array<int, 5> first = refs;
    EXPECT_EQ(refs[4], -1) << "replaced down to nothing";
    // Two frames use up some of each life, so a life of 10 after the next attach shows a refresh
    // and not merely an untouched value.
    f.frame();
    f.frame();

    // The owner stays: the stream leaves a new sprite, the others live on.
    f.table.attachEffects(marks, at, refs);
    EXPECT_NE(refs[0], first[0]);
    // The old sprite is not removed; its chain holds the index of the one that follows it, as with
    // the ribbon and trail pieces below.
    EXPECT_EQ(f.table.instance(first[0])->chain, refs[0]);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(refs[size_t(i)], first[size_t(i)]) << i;
        EXPECT_EQ(f.table.instance(refs[size_t(i)])->life, 10) << i << ": life refreshed";
    }

    // It moves a little: the kept one follows, the trail stretches its newest piece, the
    // ribbon lays a new piece as its direction point moved by 0.05 or more.
    at.position = CVec3(0.3f, 0, 0);
    // The 0.3 step lies between the two limits: enough for a new ribbon piece, too little for a
    // new trail piece.
    f.table.attachEffects(marks, at, refs);
    EXPECT_EQ(f.table.instance(refs[1])->start.x, 0.3f);
    EXPECT_EQ(f.table.instance(refs[1])->end.x, 0.3f);
    EXPECT_EQ(refs[2], first[2]);
    EXPECT_EQ(f.table.instance(refs[2])->start.x, 0.3f);
    EXPECT_EQ(f.table.instance(refs[2])->end.x, 0.0f) << "the trail's laid end stays";
    EXPECT_NE(refs[3], first[3]);
    EXPECT_EQ(f.table.instance(first[3])->chain, refs[3]);

    // The trail's point is 0.5 or more away from where its piece was laid: a new piece.
    at.position = CVec3(0.6f, 0, 0);
    // The call at 0.6 still stretches the old piece. The new one comes with the next call, at 0.9,
    // and its laid end is there and not where the old piece ended.
    f.table.attachEffects(marks, at, refs);
    EXPECT_EQ(refs[2], first[2]);
    at.position = CVec3(0.9f, 0, 0);
    f.table.attachEffects(marks, at, refs);
    EXPECT_NE(refs[2], first[2]);
    EXPECT_EQ(f.table.instance(first[2])->chain, refs[2]);
    EXPECT_EQ(f.table.instance(refs[2])->end.x, 0.9f);
}

// The last argument tells whether the turret fired. Without a shot nothing new starts, not even
// the kept effect, and existing effects get no new life, but a kept one that is already running
// still moves with its mount.
TEST(EffectAttach, ATurretStartsEffectsOnlyWhenItFired)
{
    Fixture f;
    f.define(3, 8);             // 0: muzzle flash
    f.define(3, 8).keep = true; // 1: kept glow
    const auto marks = points({{0, CVec3(0, 1, 0), CVec3()}, {1, CVec3(), CVec3()}});
    std::array<int, 12> refs;
    refs.fill(-1);
    const EffectMount mount{CVec3(), 0, 0};
    f.table.attachMountedEffects(marks, EffectPlacement{}, mount, refs, false);
    EXPECT_EQ(f.table.count(), 0);
    EXPECT_EQ(refs[0], -1);

    f.table.attachMountedEffects(marks, EffectPlacement{}, mount, refs, true);
    EXPECT_EQ(f.table.count(), 2);
    // Two frames bring both lives from 8 to 6, so the life of 6 checked after the idle call shows
    // that it was not set back to 8.
    f.frame();
    f.frame();
    const int flash = refs[0], glow = refs[1];
    EffectPlacement moved;
    moved.position = CVec3(0, 0, 4);
    f.table.attachMountedEffects(marks, moved, mount, refs, false);
    EXPECT_EQ(refs[0], flash) << "an idle turret leaves its point alone";
    EXPECT_EQ(f.table.count(), 2);
    EXPECT_EQ(f.table.instance(glow)->life, 6) << "no refresh while idle";
    EXPECT_EQ(f.table.instance(glow)->start.z, 4.0f) << "but the kept effect follows";
}

// Releasing sets the life of an effect that is not kept to -1 and leaves the references as they
// are, which is why they can still be used for lookups here. The effects themselves go in the
// frames that follow.
TEST(EffectAttach, ReleasingEndsWhatIsNotKept)
{
    Fixture f;
    f.define(3, 30);             // 0
    f.define(3, 30).keep = true; // 1
    f.define(3, 30).endwith = 0; // 2
    const auto marks = points({{0, CVec3(), CVec3()}, {1, CVec3(), CVec3()}, {2, CVec3(), CVec3()}});
    std::array<int, 12> refs;
    refs.fill(-1);
    f.table.attachEffects(marks, EffectPlacement{}, refs);
    f.table.releaseAttachedEffects(refs);
    EXPECT_EQ(f.table.instance(refs[0])->life, -1);
    EXPECT_EQ(f.table.instance(refs[1])->life, 30) << "kept ones run out their life";
    // The first frame marks the released effect as ended while its instance can still be looked
    // up, so that check has to come before the second frame. By then effect 2 is gone, and
    // definition 0, named by its endwith, has one effect in the table.
    const auto quads = f.frame();
    EXPECT_EQ(quads.size(), 1u) << "only the kept one is drawn";
    EXPECT_TRUE(f.table.instance(refs[0])->ended);
    f.frame();
    EXPECT_EQ(f.table.instance(refs[2]), nullptr);
    EXPECT_EQ(f.occupied(0), 1) << "the released one's end-with";
}
