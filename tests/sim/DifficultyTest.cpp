// What a side's difficulty line changes in a fight: the damage its bullets deal, never for the
// team the human plays in.
#include "CombatFixture.h"

#include "sim/Difficulty.h"

using namespace combat;

TEST(Difficulty, DamageFollowsTheLineButNotOnTheHumansTeam)
{
    // A slug of attack 10 into a unit without defence, fired by team 0.
    struct Case {
        const char *name;
        int level;
        bool human;
        float damage;
    };
    const Case cases[] = {
        {"简单", DifficultyEasy, false, 5.0f},
        {"普通", DifficultyNormal, false, 10.0f},
        {"困难", DifficultyHard, false, 13.0f},
        {"变态", DifficultyInsane, false, 18.0f},
        {"变态 on the human's team", DifficultyInsane, true, 10.0f},
        {"a line beyond the list plays as 普通", 7, false, 10.0f},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.battle.teams[0].difficulty = c.level;
        f.battle.teams[0].human = c.human;
        const int gun = f.make(PairGun, 20, 20);
        const int target = f.make(Weak, 100, 100, 0, 0, 2);
        const Unit &t = f.unit(target);
        const int b = f.shoot(Slug, gun, t.x, t.y - 4.5f, t.z, 0.0f);
        f.pass();
        ASSERT_EQ(f.bullet(b).life, 0.0f) << c.name;
        EXPECT_NEAR(f.battle.teams[0].damageDealt, c.damage, 1e-4) << c.name;
    }
}
