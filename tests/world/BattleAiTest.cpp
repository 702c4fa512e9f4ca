// Two computer sides on the default skirmish map: the unit AI flies every unit, the commanders'
// strategy (the tick's commanders step) decides for every flagship.
#include "HeadlessGame.h"

#include "sim/BattleHash.h"
#include "sim/Difficulty.h"

#include <cmath>

namespace {

constexpr int kSlice = 14;

struct ComputerSkirmish : Game {
    explicit ComputerSkirmish(int level = DifficultyNormal)
    {
        world->humanPlays = false;
        choose("skirmish4");
        setRows({true, true, false, false});
        // Three commanders a side, on 普通 (the game's own rules) unless asked otherwise: the
        // builder builds, the others go out.
        for (int row = 0; row < 2; ++row) {
            refs().singleplaymenu.playercount[size_t(row)]->currentline = 2;
            refs().singleplaymenu.ailevel[size_t(row)]->currentline = level;
        }
        EXPECT_TRUE(startSkirmish());
    }
    void run(int milliseconds)
    {
        for (int t = 0; t < milliseconds; t += kSlice)
            world->tick(kSlice, true);
    }
    Battle &battle() { return world->battle; }
};

TEST(BattleAi, TwoComputerSidesLeaveTheirBasesAndFight)
{
    ComputerSkirmish game;
    Battle &b = game.battle();
    int flagships = 0;
    for (const CommanderSlot &c : b.commanders)
        if (c.used && b.unit(c.unit)) {
            ++flagships;
            EXPECT_TRUE(b.unit(c.unit)->ai) << "every flagship is flown by the computer";
        }
    ASSERT_GE(flagships, 2);
    // Before any strategic target is chosen, the flagships sent to it gather at home.
    for (int t = 0; t < 2; ++t) {
        const Team &team = b.teams[size_t(t)];
        EXPECT_EQ(team.strategicUnit, -1);
        EXPECT_EQ(team.strategicX, team.startX) << "team " << t;
        EXPECT_EQ(team.strategicY, team.startY) << "team " << t;
    }
    std::array<float, 512> startX{}, startY{};
    b.forEachUnit([&](int i, const Unit &u) {
        startX[size_t(i)] = u.x;
        startY[size_t(i)] = u.y;
    });
    game.run(150000);
    int travelled = 0;
    b.forEachUnit([&](int i, const Unit &u) {
        if (std::hypot(u.x - startX[size_t(i)], u.y - startY[size_t(i)]) > 100.0f)
            ++travelled;
    });
    EXPECT_GT(travelled, 0) << "units leave their bases";
    for (int t = 0; t < 2; ++t)
        EXPECT_GT(b.teams[size_t(t)].shots, 0) << "team " << t;
    EXPECT_GT(b.teams[0].hits + b.teams[1].hits, 0);
}

TEST(BattleAi, TheSameSeedFightsTheSameBattle)
{
    std::uint64_t hash[2] = {};
    for (std::uint64_t &h : hash) {
        ComputerSkirmish game;
        game.run(20000);
        h = battleHash(game.battle());
    }
    EXPECT_EQ(hash[0], hash[1]);
}

} // namespace

// 简单 leaves the other side five minutes before its commanders pick a strategic target; 普通
// picks one as soon as its builder runs short.
TEST(BattleAi, EasySidesHoldBackForFiveMinutes)
{
    for (const int level : {int(DifficultyEasy), int(DifficultyNormal)}) {
        ComputerSkirmish game(level);
        Battle &b = game.battle();
        bool chosen = false;
        for (int second = 0; second < 290 && !chosen; ++second) {
            game.run(1000);
            chosen = b.teams[0].strategicUnit >= 0 || b.teams[1].strategicUnit >= 0;
        }
        EXPECT_EQ(chosen, level == DifficultyNormal) << "level " << level;
        if (level == DifficultyEasy) {
            for (int second = 290; second < 900 && !chosen; ++second) {
                game.run(1000);
                chosen = b.teams[0].strategicUnit >= 0 || b.teams[1].strategicUnit >= 0;
            }
            EXPECT_TRUE(chosen) << "an easy side attacks once the five minutes are over";
        }
    }
}
