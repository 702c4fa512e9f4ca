// Spawning: the level replacement, the first empty slot, begin-with effects and a full table.
#include "EffectFixture.h"

#include "data/AttributeRepository.h"
#include "support/RecordingLog.h"

using namespace fx;

TEST(EffectTable, LevelReplacementWalksTheReplaceChain)
{
    Fixture f;
    GraphicEffectDefinition &high = f.define(); // 0: level 3, replaced by 1
    high.level = 3;
    high.replace = 1;
    f.define().level = 1;                       // 1
    GraphicEffectDefinition &lone = f.define(); // 2: level 3, nothing instead
    lone.level = 3;
    GraphicEffectDefinition &loop = f.define(); // 3: replaces itself
    loop.level = 3;
    loop.replace = 3;

    f.table.effectLevel = 2;
    // Effect 0 asks for level 3 while 2 is set, so the walk moves on to effect 1, whose level 1
    // fits. At level 4 effect 0 is shown itself.
    EXPECT_EQ(f.table.shownEffect(0), 1);
    EXPECT_EQ(f.table.shownEffect(2), -1);
    EXPECT_EQ(f.table.shownEffect(3), -1) << "a loop is cut";
    EXPECT_EQ(f.table.shownEffect(40), -1) << "no such effect";
    f.table.effectLevel = 4;
    EXPECT_EQ(f.table.shownEffect(0), 0);

    f.table.effectLevel = 2;
    const int slot = f.table.spawnEffect(0, CVec3(1, 2, 3), CVec3(0, 0, 1));
    ASSERT_EQ(slot, 0);
    // The instance carries the number of the replacement, not the one asked for, so its later life
    // follows definition 1.
    EXPECT_EQ(f.table.instance(slot)->effect, 1);
    // When nothing can be shown in place of an effect, the spawn gives -1 and takes no slot, which
    // leaves the count at 1.
    EXPECT_EQ(f.table.spawnEffect(2, CVec3(), CVec3()), -1);
    EXPECT_EQ(f.table.count(), 1);
}

TEST(EffectTable, ANewInstanceStartsFromItsDefinition)
{
    Fixture f;
    GraphicEffectDefinition &d = f.define(3, 25);
    d.keep = true;
    d.firstparticledelay = 4.5f;
    d.particlespraycount = 3;
    GraphicEffectDefinition &turning = f.define();
    turning.randomrotate = true;

    const EffectInstance &e = *f.table.instance(f.table.spawnEffect(0, CVec3(1, 2, 3), CVec3(0, 2, 0)));
    EXPECT_EQ(e.life, 25);
    EXPECT_TRUE(e.keep);
    EXPECT_EQ(e.particleTimer, 4.5f);
    EXPECT_EQ(e.spraysLeft, 3);
    EXPECT_EQ(e.chain, -1);
    EXPECT_EQ(e.parent, -1);
    EXPECT_EQ(e.angle, 0.0f);
    EXPECT_EQ(e.spin, 1);
    EXPECT_EQ(e.end.y, 4.0f) << "end = position + vector";

    // Random start angles are whole degrees below 360, spins either way.
    bool both[2] = {false, false};
    // The seed is fixed, so these forty spawns give the same angles and spins on every run and the
    // check for both spins cannot fail by chance.
    for (int i = 0; i < 40; ++i) {
        const EffectInstance &t = *f.table.instance(f.table.spawnEffect(1, CVec3(), CVec3()));
        EXPECT_GE(t.angle, 0.0f);
        EXPECT_LT(t.angle, 360.0f);
        EXPECT_EQ(t.angle, std::trunc(t.angle));
        ASSERT_TRUE(t.spin == 1 || t.spin == -1);
        // A spin of -1 marks entry 0 and a spin of 1 marks entry 1.
        both[t.spin > 0] = true;
    }
    EXPECT_TRUE(both[0] && both[1]);
}

TEST(EffectTable, TakesTheFirstEmptySlotAndAFullTableMakesNothing)
{
    Fixture f;
    f.define(3, 100).beginwith = 1; // 0
    f.define(3, 100);               // 1
    // Effect 1 has no begin-with, so each spawn takes exactly one slot and the returned numbers
    // run up without gaps.
    for (int i = 0; i < EffectTable::kSlots; ++i)
        ASSERT_EQ(f.table.spawnEffect(1, CVec3(), CVec3()), i);
    EXPECT_EQ(f.table.spawnEffect(1, CVec3(), CVec3()), -1);
    EXPECT_EQ(f.table.spawnEffect(0, CVec3(), CVec3()), -1);
    EXPECT_EQ(f.occupied(0), 0);

    // One slot left: the effect takes it and its begin-with finds none.
    EffectInstance &freed = *f.table.instance(4321);
    // No life together with the ended mark is the state in which the next frame pass removes an
    // instance. The others have 100 units and outlast that frame, and effect 1 has no end-with
    // that would fill the slot again.
    freed.life = 0;
    freed.ended = true;
    f.frame();
    EXPECT_EQ(f.table.count(), EffectTable::kSlots - 1);
    EXPECT_EQ(f.table.spawnEffect(0, CVec3(), CVec3()), 4321);
    EXPECT_EQ(f.table.count(), EffectTable::kSlots);

    f.table.clear();
    EXPECT_EQ(f.table.count(), 0);
    EXPECT_EQ(f.table.spawnEffect(0, CVec3(5, 0, 0), CVec3(1, 0, 0)), 0);
    ASSERT_NE(f.table.instance(1), nullptr) << "begin-with comes after";
    EXPECT_EQ(f.table.instance(1)->effect, 1);
    // 5 + 1 = 6: the begin-with effect gets the position and vector of the spawn call.
    EXPECT_EQ(f.table.instance(1)->end.x, 6.0f) << "with the same position and vector";
}

TEST(EffectTable, ABeginWithChainThatComesBackToItselfIsCut)
{
    Fixture f;
    f.define().beginwith = 1;
    f.define().beginwith = 0;
    EXPECT_EQ(f.table.spawnEffect(0, CVec3(), CVec3()), 0);
    // The chain is cut by counting steps, not by noticing a repeat, so the two effects go on
    // alternating past the second instance. The 1 added is the effect asked for.
    EXPECT_LE(f.table.count(), EffectTable::kMaxReplaceSteps + 1);
    EXPECT_GT(f.table.count(), 2);
}

TEST(EffectTable, TheDefaultModsEffectsSpawnAtEveryLevel)
{
    RecordingLog log;
    AttributeRepository repository(log, QStringLiteral(OV_DEFAULT_MOD));
    ASSERT_TRUE(repository.readGraphicEffects());
    ASSERT_GT(repository.graphicEffectCount(), 30);
    Random random(3);
    EffectTable table(random);
    // The callback refers to the local repository, which is declared before the table and so
    // outlives it.
    table.definitions = [&](int n) { return repository.graphicEffect(n); };
    for (int level = 0; level <= 4; ++level) {
        table.effectLevel = level;
        // The table and the repository each work out the replacement, and the two must agree for
        // every effect at every level.
        for (int n = 0; n < repository.graphicEffectCount(); ++n)
            EXPECT_EQ(table.shownEffect(n), repository.shownGraphicEffect(n, unsigned(level))) << n;
    }
    // The big explosion (11) at level 2 with its begin-with shock wave; at level 0 it falls
    // back to the small one (9), whose begin-with is a halo.
    table.effectLevel = 0;
    const int slot = table.spawnEffect(11, CVec3(), CVec3());
    ASSERT_GE(slot, 0);
    EXPECT_EQ(table.instance(slot)->effect, 9);
    // The table was empty before this spawn, so the begin-with effect lands in the slot right
    // after its owner.
    EXPECT_EQ(table.instance(slot + 1)->effect, 12);
}
