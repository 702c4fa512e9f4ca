// The frame pass: ageing and ending, end-with effects, movement, particle sprays, followers
// and the pause.
#include "EffectFixture.h"

#include <cmath>

using namespace fx;

// An instance with no life goes in two steps: the first frame only marks it as ended and keeps its
// slot, the second removes it and spawns its end-with effect.
TEST(EffectFrame, ADurabilityOfZeroIsNeverDrawnAndEndsAtTheSecondFrame)
{
    Fixture f;
    f.define(3, 0).endwith = 1; // 0
    f.define(3, 10);            // 1
    const int slot = f.table.spawnEffect(0, CVec3(1, 0, 0), CVec3(0, 0, 2));
    EXPECT_TRUE(f.frame().empty());
    EXPECT_TRUE(f.table.instance(slot)->ended) << "hidden at the first frame";
    EXPECT_EQ(f.occupied(1), 0);
    f.frame();
    EXPECT_EQ(f.occupied(0), 0) << "removed at the second";
    ASSERT_EQ(f.occupied(1), 1);
    // The end-with effect turns up in slot 0, which the ended effect held until this frame, so the
    // slot has to be freed before the new effect looks for one.
    const EffectInstance &end = *f.table.instance(0);
    EXPECT_EQ(end.start.x, 1.0f) << "at its start";
    EXPECT_EQ(end.end.z, 2.0f) << "along end - start";
    EXPECT_EQ(f.frame().size(), 1u);
}

TEST(EffectFrame, LifeRunsDownWithEffectTime)
{
    Fixture f;
    f.define(3, 20);
    f.table.spawnEffect(0, CVec3(), CVec3());
    f.frame(false, 2.5f);
    EXPECT_EQ(f.table.instance(0)->life, 17) << "trunc(20 - 2.5)";
    f.frame(false, 0.4f);
    // 17 - 0.4 = 16.6 is cut to 16: life is kept as a whole number, so even a frame much shorter
    // than one unit costs a full unit.
    EXPECT_EQ(f.table.instance(0)->life, 16);
    f.frame(false, 100.0f);
    EXPECT_EQ(f.table.instance(0)->life, 0) << "never below 0";
    EXPECT_TRUE(f.frame().empty());
}

// Both effects last 1000 units, far longer than the test runs, so no slot is freed and a rise in
// the count of effect 1 can only be a spray.
TEST(EffectFrame, SpraysComeInTheirCountsAndDelays)
{
    Fixture f;
    GraphicEffectDefinition &source = f.define(3, 1000); // 0
    source.particle = 1;
    source.particlecount = 4;
    source.particlespraycount = 3;
    source.particledelay = 10.0f;
    source.firstparticledelay = 5.0f;
    source.particledist = 2.0f;
    f.define(3, 1000); // 1
    const int slot = f.table.spawnEffect(0, CVec3(10, 10, 10), CVec3());
    std::vector<int> sprayFrames;
    int before = 0;
    // The third spray is due at frame 6 + 11 + 11 = 28; the frames after it show that no fourth
    // one follows.
    for (int frame = 1; frame <= 80; ++frame) {
        f.frame();
        const int now = f.occupied(1);
        if (now != before) {
            EXPECT_EQ(now - before, 4) << "frame " << frame;
            sprayFrames.push_back(frame);
        }
        before = now;
    }
    ASSERT_EQ(sprayFrames.size(), 3u);
    EXPECT_EQ(f.table.instance(slot)->spraysLeft, 0);
    // The first after the first delay has run out (5 frames of 1), the others each after
    // the delay of 10.
    EXPECT_EQ(sprayFrames[0], 6);
    // The gap is 11 and not 10 because the timer needs ten frames to run down and the spray comes
    // in the frame after that.
    EXPECT_EQ(sprayFrames[1] - sprayFrames[0], 11);
    EXPECT_EQ(sprayFrames[2] - sprayFrames[1], 11);
    for (int i = 0; i < EffectTable::kSlots; ++i)
        if (const EffectInstance *p = f.table.instance(i); p && p->effect == 1) {
            EXPECT_NEAR(distance(p->start, CVec3(10, 10, 10)), 2.0f, 1e-4f) << "particledist away";
            EXPECT_NEAR(distance(p->end, p->start), 1.0f, 1e-4f) << "along a unit direction";
        }
}

// A follower's place is worked out from its life, not added up frame by frame, and the sign of its
// speed decides whether it closes in on the parent or leaves it.
TEST(EffectFrame, FollowersRunAlongTheirParentsLine)
{
    for (const float speed : {-0.1f, 0.1f}) {
        SCOPED_TRACE(speed);
        Fixture f;
        GraphicEffectDefinition &source = f.define(3, 1000); // 0
        source.particle = 1;
        source.particlespraycount = 1;
        source.particlefollow = true;
        GraphicEffectDefinition &particle = f.define(3, 50); // 1
        particle.speed = speed;
        const CVec3 base(5, 5, 5);
        f.table.spawnEffect(0, base, CVec3());
        f.frame(); // sprays
        int slot = -1;
        for (int i = 0; i < EffectTable::kSlots; ++i)
            if (const EffectInstance *p = f.table.instance(i); p && p->effect == 1)
                slot = i;
        ASSERT_GE(slot, 0);
        EXPECT_EQ(f.table.instance(slot)->parent, 0);
        std::vector<float> away;
        // The particle lasts 50 units, so these 49 frames take its life from 49 to 1. One frame
        // more would bring it to 0.
        for (int frame = 0; frame < 49; ++frame) {
            f.frame();
            away.push_back(distance(f.table.instance(slot)->start, base));
        }
        if (speed < 0) {
            // |speed| × durability away at the start (one frame of life gone), at the parent
            // as life runs out.
            EXPECT_NEAR(away.front(), 0.1f * 49, 1e-3f);
            EXPECT_NEAR(away.back(), 0.1f, 1e-3f);
            EXPECT_TRUE(std::is_sorted(away.rbegin(), away.rend()));
        } else {
            // A positive speed counts the life already spent: 0.1 × (50 - 49) = 0.1 after the
            // first frame and 0.1 × (50 - 1) = 4.9 after the last.
            EXPECT_NEAR(away.front(), 0.1f, 1e-3f);
            EXPECT_NEAR(away.back(), 0.1f * 49, 1e-3f);
            EXPECT_TRUE(std::is_sorted(away.begin(), away.end()));
        }
    }
}

TEST(EffectFrame, MovingEffectsTravelAlongTheirDirectionAndChaosBendsThem)
{
    Fixture f;
    f.define(3, 100).speed = 0.5f; // 0
    GraphicEffectDefinition &wild = f.define(3, 100);
    wild.speed = 0.5f;
    wild.chaos = 1.0f;
    f.table.spawnEffect(0, CVec3(), CVec3(0, 3, 0));
    f.table.spawnEffect(1, CVec3(), CVec3(0, 3, 0));
    for (int i = 0; i < 4; ++i)
        f.frame(false, 2.0f);
    const EffectInstance &straight = *f.table.instance(0);
    // Four frames of 0.5 × 2 make 4. The direction given is 3 long, so without being brought to
    // unit length it would carry the start to 12. The end keeps its lead of 3 and arrives at 7.
    EXPECT_NEAR(straight.start.y, 4.0f, 1e-4f) << "speed × effect time a frame";
    EXPECT_NEAR(straight.end.y, 7.0f, 1e-4f);
    const EffectInstance &bent = *f.table.instance(1);
    // The point compared with is where the same effect arrives without chaos.
    EXPECT_GT(distance(bent.start, CVec3(0, 4, 0)), 0.1f) << "the start wanders";
}

TEST(EffectFrame, UnknownTypesMoveAndAgeButDrawNothing)
{
    Fixture f;
    // Type 9 is none of the six that are drawn. Life and movement must not depend on the type, or
    // such an effect would stay in its slot for good and its end-with effect would never come.
    f.define(9, 10).speed = 1.0f;
    f.table.spawnEffect(0, CVec3(), CVec3(1, 0, 0));
    EXPECT_TRUE(f.frame().empty());
    EXPECT_EQ(f.table.instance(0)->life, 9);
    EXPECT_EQ(f.table.instance(0)->start.x, 1.0f);
}

TEST(EffectFrame, PausingFreezesEverythingAndResumingGoesOn)
{
    // Two runs of the same effects: one paused for a while in the middle. Sprays, followers,
    // moving and ending effects and their end-with effects are where they would have been
    // (followers are placed again while paused, hence the rounding allowance).
    const auto setUp = [](Fixture &f) {
        GraphicEffectDefinition &source = f.define(3, 40); // 0
        source.particle = 1;
        source.particlecount = 2;
        source.particlespraycount = 4;
        source.particledelay = 3.0f;
        source.particlefollow = true;
        source.endwith = 2;
        GraphicEffectDefinition &particle = f.define(3, 12); // 1
        particle.speed = -0.2f;
        GraphicEffectDefinition &end = f.define(3, 6); // 2
        end.speed = 0.3f;
        f.table.spawnEffect(0, CVec3(1, 2, 3), CVec3(0, 1, 0));
    };
    // Both fixtures seed their random source alike, so their sprays match as long as they draw the
    // same numbers. A paused frame that drew one would shift the sprays made after the pause.
    Fixture straight, paused;
    setUp(straight);
    setUp(paused);
    const auto same = [](const Fixture &a, const Fixture &b) {
        for (int i = 0; i < EffectTable::kSlots; ++i) {
            const EffectInstance *x = a.table.instance(i), *y = b.table.instance(i);
            // Slots are compared one by one, so the two tables must also have filled and freed
            // them in the same order. A failure here leaves only this lambda, not the test.
            ASSERT_EQ(x == nullptr, y == nullptr) << i;
            if (!x)
                continue;
            EXPECT_EQ(x->effect, y->effect) << i;
            EXPECT_EQ(x->life, y->life) << i;
            EXPECT_EQ(x->spraysLeft, y->spraysLeft) << i;
            EXPECT_EQ(x->particleTimer, y->particleTimer) << i;
            EXPECT_NEAR(x->start.x, y->start.x, 1e-4f) << i;
            EXPECT_NEAR(x->start.y, y->start.y, 1e-4f) << i;
            EXPECT_NEAR(x->start.z, y->start.z, 1e-4f) << i;
        }
    };
    // With a delay of 3 a spray comes every fourth frame, at frames 1, 5, 9 and 13. Pausing after
    // 8 therefore leaves two sprays to come, and the source still has 32 of its 40 units.
    for (int frame = 0; frame < 8; ++frame) {
        straight.frame();
        paused.frame();
    }
    const std::vector<EffectQuad> first = paused.frame(true);
    ASSERT_FALSE(first.empty());
    for (int frame = 0; frame < 30; ++frame) {
        const std::vector<EffectQuad> again = paused.frame(true);
        ASSERT_EQ(again.size(), first.size()) << "every frozen instance is drawn every frame";
        EXPECT_EQ(again.front().corners[0].x, first.front().corners[0].x);
    }
    same(straight, paused);
    bool sawEnd = false;
    // Long enough for the source to run out and its end-with effect to live through its 6 units,
    // so the runs are compared across both.
    for (int frame = 0; frame < 60; ++frame) {
        straight.frame();
        paused.frame();
        same(straight, paused);
        sawEnd = sawEnd || straight.occupied(2) > 0;
    }
    // Without this the comparison could pass even if no end-with effect had ever appeared.
    EXPECT_TRUE(sawEnd);
}
