// The default mod's story mission in the real game: chosen in the single-play menu, its
// opening camera moment skipped with the script's own button, the objective panel the script
// made, and the mission played to its won result.
#include "GameDriver.h"
#include "support/RequireDisplay.h"

#include "script/ScriptHost.h"
#include "sim/Battle.h"
#include "world/map/GameMap.h"

#include <QDir>

namespace {

// Destroys every unit of a script group (the sweep takes units below zero durability).
void destroyGroup(Battle &b, const QString &group)
{
    b.forEachUnit([&](int i, const Unit &u) {
        if (u.scriptGroup == group)
            b.units[size_t(i)].durability = -1.0f;
    });
}

int groupSize(const Battle &b, const QString &group)
{
    int n = 0;
    b.forEachUnit([&](int, const Unit &u) { n += u.scriptGroup == group; });
    return n;
}

} // namespace

TEST(Story, TheObjectivePanelLeadsThroughTheMissionToItsEnd)
{
    REQUIRE_DISPLAY();
    Game g;
    ASSERT_TRUE(g.ready(g.refs.copyright.panel));
    g.click(g.refs.copyright.enter);
    ASSERT_TRUE(g.ready(g.refs.mainmenu.panel));
    g.click(g.refs.mainmenu.singleplay);
    ASSERT_TRUE(g.ready(g.refs.singleplaymenu.panel));
    g.chooseLine(g.refs.singleplaymenu.maplist, QStringLiteral("story1"));
    ASSERT_TRUE(g.refs.singleplaymenu.storymode->visible);
    g.click(g.refs.singleplaymenu.storymode);
    ASSERT_TRUE(g.waitFor([&] { return g.world.state != GameWorld::Menus; }));
    ASSERT_NE(g.world.map->scriptHost, nullptr);

    // The opening: the script holds the battle still and shows its panel with a skip button.
    ASSERT_TRUE(g.waitFor([&] { return g.ui().findWidget("mission", "skip") != nullptr; }));
    Battle &b = g.world.battle;
    EXPECT_TRUE(g.world.scriptLock);
    EXPECT_EQ(g.world.state, GameWorld::Paused);
    EXPECT_FALSE(g.world.playerControl);
    ASSERT_GE(b.playerUnit, 0) << "the script made the player's flagship";
    Panel *mission = g.ui().findPanel("mission");
    ASSERT_TRUE(g.ready(mission));
    g.click(mission->findWidget("skip"));
    ASSERT_TRUE(g.waitFor([&] { return g.world.state == GameWorld::Running; }, 8000)) << "the intro ends";
    EXPECT_TRUE(g.world.playerControl);
    EXPECT_EQ(g.world.camera.mode, 1) << "the camera is back on the flagship";

    // The first objective, on the panel the script made.
    const Widget *goal = mission->findWidget("goal");
    ASSERT_NE(goal, nullptr);
    ASSERT_TRUE(g.waitFor([&] { return goal->caption.contains(QStringLiteral("哨戒炮")); }));
    b.units[size_t(b.playerUnit)].durability = 1e6f; // this test is about the mission, not the fight
    QTest::qWait(300);
    g.world.queueUnits(true);
    g.window->grabFramebuffer().save(testOutput(QStringLiteral("story")) + "/objective.png", "PNG");
    EXPECT_FALSE(g.world.map->scriptHost->failed) << g.world.map->scriptHost->lastError.toStdString();

    // The guns fall, the raiders come; when they fall too the battle is won.
    destroyGroup(b, "sentries");
    ASSERT_TRUE(g.waitFor([&] { return groupSize(b, "raiders") == 3; }));
    ASSERT_TRUE(g.waitFor([&] { return goal->caption.contains(QStringLiteral("援军")); }));
    destroyGroup(b, "raiders");
    ASSERT_TRUE(g.waitFor([&] { return g.world.scriptResult == 4; }));
    EXPECT_EQ(g.world.state, GameWorld::Paused);
    EXPECT_TRUE(g.refs.pausemenu.panel->visible);
    EXPECT_EQ(g.refs.pausemenu.panel->caption, QStringLiteral("战斗胜利"));
    EXPECT_FALSE(g.refs.pausemenu.resume->enabled);
    QTest::qWait(200);
    g.window->grabFramebuffer().save(testOutput(QStringLiteral("story")) + "/won.png", "PNG");

    // Ending the battle takes the script's panel with it.
    ASSERT_TRUE(g.world.endGame());
    EXPECT_EQ(g.ui().findPanel("mission"), nullptr);
}
