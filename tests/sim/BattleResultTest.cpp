#include "EconomyFixture.h"

#include "sim/BattleResult.h"

using namespace economy;

namespace {

// Teams 0 … 3 with alliance groups and whether each has a base.
struct Sides {
    int alliance[4];
    bool base[4];
};

void lay(Fixture &f, const Sides &s)
{
    for (int t = 0; t < 4; ++t) {
        f.battle.teams[size_t(t)].alliance = s.alliance[t];
        if (s.base[t])
            f.make(Base, t, 50.0f + 60.0f * float(t), 50.0f);
    }
}

} // namespace

TEST(BattleResult, DefeatAndVictoryFollowTheBasesOfTeamZeroAndItsEnemies)
{
    const struct {
        Sides setup;
        bool defeat, victory;
        int sides, winner;
    } cases[] = {
        // Team 2 has no base and no ally, but team 3 fights on: nothing is decided.
        {{{-1, -1, -1, -1}, {true, false, false, true}}, false, false, 2, -1},
        {{{-1, -1, -1, -1}, {true, false, false, false}}, false, true, 1, 0},
        // Team 1 is team 0's ally: its base does not keep the battle going.
        {{{0, 0, -1, -1}, {true, true, false, false}}, false, true, 1, 0},
        // Team 0's ally fights on without it: the side's lowest team wins.
        {{{0, 0, -1, -1}, {false, true, false, false}}, true, true, 1, 0},
        {{{-1, 1, 1, -1}, {false, false, true, false}}, true, false, 1, 1},
        // Nobody has a base: both hold, and no side is left.
        {{{-1, -1, -1, -1}, {false, false, false, false}}, true, true, 0, -1},
    };
    for (const auto &c : cases) {
        Fixture f;
        lay(f, c.setup);
        const BattleOutcome out = battleOutcome(f.battle);
        EXPECT_EQ(out.defeat, c.defeat);
        EXPECT_EQ(out.victory, c.victory);
        int winner = -2;
        EXPECT_EQ(sidesWithBases(f.battle, &winner), c.sides);
        EXPECT_EQ(winner, c.winner);
    }
}

TEST(BattleResult, ADestroyedBaseNoLongerCounts)
{
    Fixture f;
    lay(f, {{-1, -1, -1, -1}, {true, true, false, false}});
    EXPECT_FALSE(battleOutcome(f.battle).victory);
    f.battle.forEachUnit([&](int i, const Unit &u) {
        if (u.team == 1)
            f.unit(i).durability = -1.0f;
    });
    EXPECT_TRUE(battleOutcome(f.battle).victory);
    EXPECT_FALSE(ownsBase(f.battle, 1));
}
