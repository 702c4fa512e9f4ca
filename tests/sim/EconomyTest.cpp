/*
 * Checks what a team pays for a building, how the building grows to full durability, and what a
 * terrain cell earns. buildUnit takes the cost and places the unit unfinished; constructionStep
 * then raises it until it is finished. Income is tested on its own through incomeRate, without a
 * battle.
 */
#include "EconomyFixture.h"

#include "sim/Commanders.h"
#include "sim/Economy.h"
#include "world/map/TerrainGrid.h"

using namespace economy;

TEST(Economy, BuildingPlacedAtAQuarterIsWholeAfterItsBuildTime)
{
    Fixture f;
    f.battle.teams[0].resources = 500.0f;
    const int b = buildUnit(f.battle, Base, 0, 100.0f, 100.0f, 0.0f, 0.0f);
    ASSERT_GE(b, 0);
    EXPECT_FLOAT_EQ(f.unit(b).durability, 250.0f);
    EXPECT_FLOAT_EQ(f.battle.teams[0].resources, 200.0f);
    EXPECT_FLOAT_EQ(f.battle.teams[0].buildCooldown, 50.0f);
    EXPECT_EQ(f.battle.teams[0].built, 1);
    const UnitDefinition &def = *f.repository->unit(Base);
    // The missing 750 spread over a build time of 100 averages 7.5 a step, so step 99 must still
    // fall short.
    for (int step = 0; step < 99; ++step)
        constructionStep(f.unit(b), def, 1.0f);
    EXPECT_FALSE(f.unit(b).finished());
    EXPECT_LT(f.unit(b).durability, 1000.0f);
    constructionStep(f.unit(b), def, 1.0f);
    EXPECT_TRUE(f.unit(b).finished());
    // A tolerance is needed because the many small float additions gather rounding error.
    EXPECT_NEAR(f.unit(b).durability, 1000.0f, 0.01f);
    // A finished building no longer grows, even when damaged.
    f.unit(b).durability = 500.0f;
    constructionStep(f.unit(b), def, 1.0f);
    EXPECT_FLOAT_EQ(f.unit(b).durability, 500.0f);
}

TEST(Economy, BuildFailsWithoutPayingWhenTheTeamCannotAffordIt)
{
    Fixture f;
    // One short of the cost of 300; the refusal must leave resources, built count and unit table
    // untouched.
    f.battle.teams[1].resources = 299.0f;
    EXPECT_EQ(buildUnit(f.battle, Base, 1, 100.0f, 100.0f, 0.0f, 0.0f), -1);
    EXPECT_FLOAT_EQ(f.battle.teams[1].resources, 299.0f);
    EXPECT_EQ(f.battle.teams[1].built, 0);
    EXPECT_EQ(f.battle.unitCount(), 0);
}

TEST(Economy, IncomeRateWeighsTheCellsChannels)
{
    // Each cell fills a single channel, so each expected rate shows one weight plus the base of
    // 0.1.
    const TerrainCell asteroids{{1.0f, 0.0f, 0.0f}}, gaps{{0.0f, 1.0f, 0.0f}}, third{{0.0f, 0.0f, 1.0f}};
    const struct {
        const TerrainCell *cell;
        bool doubled;
        float rate;
    } cases[] = {
        {nullptr, false, 0.1f},
        {&asteroids, false, 7.0f / 24.0f + 0.1f},
        {&gaps, false, 5.0f / 24.0f + 0.1f},
        {&third, false, 10.0f / 24.0f + 0.1f},
        {&third, true, 2.0f * (10.0f / 24.0f + 0.1f)},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(incomeRate(c.cell, c.doubled), c.rate);
}
