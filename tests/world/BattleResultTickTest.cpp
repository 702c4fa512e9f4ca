// The battle's result in the running world: the pause panel shows it, the battle goes on.
#include "HeadlessGame.h"

#include "ui/Panel.h"

namespace {

// A skirmish on the duel map, the player's flagship out and the hangar left.
struct Duel : Game {
    Duel()
    {
        choose("duel");
        setRows({true, true, false, false});
        EXPECT_TRUE(startSkirmish());
        world->choosePilot(0);
        refs().basemenu.panel->visible = false;
    }
    void destroyBases(int team)
    {
        Battle &b = world->battle;
        b.forEachUnit([&](int i, const Unit &u) {
            const UnitDefinition *def = repository->unit(u.type);
            if (u.team == team && def && def->buildingtype == 1)
                b.units[size_t(i)].durability = -1.0f;
        });
    }
};

} // namespace

TEST(BattleResultTick, ThePausePanelShowsDefeatOrVictoryWithResumeDisabled)
{
    const struct {
        bool ownLost, enemyLost;
        const char *caption;
    } cases[] = {
        {false, false, "游戏暂停"},
        {true, false, "战斗/B/失败!"},
        {false, true, "战斗/6/胜利!"},
        // Defeat is tested first: victory is what stays on the panel.
        {true, true, "战斗/6/胜利!"},
    };
    for (const auto &c : cases) {
        Duel d;
        if (c.ownLost)
            d.destroyBases(0);
        if (c.enemyLost)
            d.destroyBases(1);
        d.world->tick(14, true);
        const InterfaceRefs::PauseMenu &menu = d.refs().pausemenu;
        const bool decided = c.ownLost || c.enemyLost;
        EXPECT_EQ(menu.panel->caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(menu.panel->visible, decided) << c.caption;
        EXPECT_EQ(menu.resume->enabled, !decided) << c.caption;
        // The battle itself is not paused.
        EXPECT_EQ(d.world->state, GameWorld::Running);
    }
}

TEST(BattleResultTick, NothingIsDecidedWhileTheHangarIsOpenAndANewBattleCanBeResumedAgain)
{
    Duel d;
    d.refs().basemenu.panel->visible = true;
    d.destroyBases(1);
    d.world->tick(14, true);
    EXPECT_FALSE(d.refs().pausemenu.panel->visible);
    d.refs().basemenu.panel->visible = false;
    d.world->tick(14, true);
    EXPECT_FALSE(d.refs().pausemenu.resume->enabled);
    ASSERT_TRUE(d.world->endGame());
    EXPECT_TRUE(d.startSkirmish());
    EXPECT_TRUE(d.refs().pausemenu.resume->enabled);
    EXPECT_EQ(d.refs().pausemenu.panel->caption, QStringLiteral("游戏暂停"));
}
