// Starting, pausing and ending battles, and the menus' settings, in the headless world on the
// built default mod (its definitions and maps), with a window that only records.
#include "HeadlessGame.h"

// Row i of the menu becomes team i of the battle, so the rows in use need not be adjacent: rows 1
// and 3 fill teams[0] and teams[2], and the slot between them stays non-existent. The same Game
// then plays a second skirmish, which needs endGame to succeed first.
TEST(BattleStart, SkirmishRowsGetDistinctStartPointsAndATeamLeftWithoutOneGetsNoBase)
{
    Game g;
    g.choose("duel");
    ASSERT_EQ(g.world->map->startPoints.size(), 0u) << "nothing is loaded before the battle";
    // Rows 1 and 3 on, two start points: two bases at two places.
    g.setRows({true, false, true, false});
    ASSERT_TRUE(g.startSkirmish());
    Battle &b = g.world->battle;
    ASSERT_EQ(g.world->map->startPoints.size(), 2u);
    EXPECT_TRUE(b.teams[0].exists && b.teams[2].exists);
    EXPECT_FALSE(b.teams[1].exists || b.teams[3].exists);
    EXPECT_EQ(b.unitCount(), 2);
    // Which of the two points each team gets is left open; the rule is only that no two teams
    // share one.
    EXPECT_NE(b.teams[0].startPoint, b.teams[2].startPoint);
    for (int t : {0, 2}) {
        const Team &team = b.teams[size_t(t)];
        EXPECT_EQ(team.resources, 500.0f);
        // The race is not chosen in this test, so any value from 1 to 3 is accepted.
        EXPECT_GE(team.race, 1);
        EXPECT_LE(team.race, 3);
        // Team::startPoint is an index into wayPoints, not into startPoints. A team without a
        // place holds -1, which must be ruled out before the cast to size_t turns it into a huge
        // index.
        const WayPoint &w = g.world->map->wayPoints[size_t(team.startPoint)];
        bool found = false;
        // The comparison is exact: a base stands on its way point without any offset, at height 0.
        b.forEachUnit([&](int, const Unit &u) { found |= u.team == t && u.x == w.x && u.y == w.y && u.z == 0; });
        EXPECT_TRUE(found) << "team " << t << " has its base at its start point";
    }
    EXPECT_EQ(b.commanders[0].name, QStringLiteral("player"));
    EXPECT_EQ(b.commanders[0].unit, -1) << "the player's flagship comes with the pilot";
    ASSERT_TRUE(g.world->endGame());

    // A third row on: the third team has no start point left, gets no base and is named.
    g.setRows({true, true, true, false});
    ASSERT_TRUE(g.startSkirmish());
    EXPECT_EQ(b.unitCount(), 2);
    EXPECT_TRUE(b.teams[2].exists);
    EXPECT_EQ(b.teams[2].startPoint, -1);
    // The message numbers the teams from 1, so teams[2] is reported as 阵营3.
    EXPECT_EQ(g.count("<font color=red>阵营3没有剩余的出生点，无法建立基地</font>"), 1);
    EXPECT_EQ(g.world->state, GameWorld::Running) << "the battle starts all the same";
}

// One Game goes through its first start, a few ticks, the end and a second start. The first start
// does the loading that lasts for the whole run; the second must do without it.
TEST(BattleStart, LoadingSequenceAndTheSecondGameOfARun)
{
    Game g;
    g.choose("duel");
    ASSERT_TRUE(g.startSkirmish());
    // The values 3, 5 and 7 appear only in the first game. The second start below goes 0, 8, 10,
    // since definitions and models are already there.
    EXPECT_EQ(g.window.progress, QList<float>({0, 3, 5, 7, 8, 10}));
    EXPECT_EQ(g.window.modelLoads, 1);
    EXPECT_TRUE(g.window.sceneLoaded);
    EXPECT_TRUE(g.world->definitionsLoaded);
    EXPECT_FALSE(g.refs().loadingmenu.panel->visible);
    EXPECT_FALSE(g.refs().bg.panel->visible);
    EXPECT_TRUE(g.refs().selectpilotpanel.panel->visible);
    EXPECT_EQ(g.count("<font color=white>装载单位属性</font>"), 1);
    EXPECT_FALSE(g.world->newGame(GameWorld::Skirmish, "x")) << "one battle at a time";

    // The bases are queued with their turrets on the last slice of a frame, the other side's
    // only as far as the player's side sees it: across the map, not at all.
    g.world->tick(7, false);
    EXPECT_TRUE(g.window.queued.isEmpty());
    g.world->tick(7, true);
    EXPECT_EQ(g.window.queued.size(), 1);
    EXPECT_FALSE(g.window.mounted.isEmpty());
    g.world->revealAll = true;
    // Emptied by hand, so that the 2 expected below counts this tick alone: both bases, now that
    // revealAll lifts the limit of sight.
    g.window.queued.clear();
    g.world->tick(7, true);
    EXPECT_EQ(g.window.queued.size(), 2);
    g.world->revealAll = false;

    ASSERT_TRUE(g.world->endGame());
    EXPECT_FALSE(g.world->endGame()) << "a game ends once";
    EXPECT_FALSE(g.window.sceneLoaded);
    EXPECT_TRUE(g.refs().bg.panel->visible);
    EXPECT_EQ(g.world->battle.unitCount(), 0);

    // Without this the list would still begin with the six values of the first start.
    g.window.progress.clear();
    ASSERT_TRUE(g.startSkirmish());
    EXPECT_EQ(g.window.progress, QList<float>({0, 8, 10}));
    EXPECT_EQ(g.count("<font color=white>装载单位属性</font>"), 1) << "no definition file is read again";
    // The counter is not reset between the games, so 1 here means that the second start loaded no
    // models.
    EXPECT_EQ(g.window.modelLoads, 1);
}

// The asteroids take their durability from the model list, so a battle without a window has
// the same asteroids as one in the game.
TEST(BattleStart, AsteroidsTakeTheirModelsDurabilityWithoutAWindow)
{
    Game g;
    ModelFacts facts;
    // The test reads the model list itself to have values to compare with. The path is relative,
    // so the current directory must be the one that holds ov.
    ASSERT_TRUE(facts.read("./ov/model.xml"));
    g.choose("skirmish4");
    ASSERT_TRUE(g.startSkirmish());
    ASSERT_FALSE(g.world->map->asteroids.empty());
    bool breakable = false;
    for (const Asteroid &a : g.world->map->asteroids) {
        EXPECT_EQ(a.durability, facts.durability(a.model));
        // Guards the comparison above: if every asteroid had just the substitute value, the
        // equality would say little about the model list.
        breakable |= a.durability < ModelFacts::kSubstituteDurability;
    }
    EXPECT_TRUE(breakable) << "the default mod has asteroids that break";
    EXPECT_EQ(facts.durability(-1), ModelFacts::kSubstituteDurability);
    // Model numbers outside 0 to kModelSlots - 1 get the substitute durability. The two calls test
    // both edges: -1 is just below the range, kModelSlots the first number above it.
    EXPECT_EQ(facts.durability(ModelFacts::kModelSlots), ModelFacts::kSubstituteDurability);
    EXPECT_EQ(g.world->motionHooks.radiusOf(0), facts.sizeHint(0));
}

// Both calls return whether they took effect, and each works from one state only: pause while
// running, resume while paused. The steps go through no battle, running, paused and paused under
// the lock.
TEST(BattleStart, PauseAndResumeFollowTheStateAndTheScriptLock)
{
    Game g;
    EXPECT_FALSE(g.world->pause()) << "no battle";
    EXPECT_FALSE(g.world->resume());
    g.choose("duel");
    ASSERT_TRUE(g.startSkirmish());
    EXPECT_FALSE(g.world->resume()) << "running, not paused";
    ASSERT_TRUE(g.world->pause());
    EXPECT_FALSE(g.world->pause());
    EXPECT_FALSE(g.refs().hud.panel->visible);
    // The lock refuses the resume and leaves the state as it was, so the same call succeeds once
    // the lock is gone.
    g.world->scriptLock = true;
    EXPECT_FALSE(g.world->resume());
    EXPECT_EQ(g.world->state, GameWorld::Paused);
    g.world->scriptLock = false;
    EXPECT_TRUE(g.world->resume());
    EXPECT_EQ(g.world->state, GameWorld::Running);
    EXPECT_TRUE(g.refs().hud.panel->visible);
}

TEST(BattleStart, TheStoryMapRunsItsScriptOnlyAsAStory)
{
    Game g;
    g.choose("story1");
    EXPECT_TRUE(g.refs().singleplaymenu.storymode->visible);
    EXPECT_FALSE(g.refs().singleplaymenu.vsai->visible);
    for (Widget *box : g.refs().singleplaymenu.faction)
        EXPECT_FALSE(box->visible) << "a story brings its own sides";

    // Unchecking the map script plays the story map as a skirmish.
    g.refs().singleplaymenu.usemapscript->checked = false;
    // The test stands in for the mouse: it sets both the new value and the changed flag, then lets
    // handleInterface react to them.
    g.refs().singleplaymenu.usemapscript->changed = true;
    g.world->handleInterface(7);
    EXPECT_FALSE(g.refs().singleplaymenu.storymode->visible);
    EXPECT_TRUE(g.refs().singleplaymenu.vsai->visible);
    EXPECT_TRUE(g.refs().singleplaymenu.faction[0]->visible);
    g.refs().singleplaymenu.usemapscript->checked = true;
    g.refs().singleplaymenu.usemapscript->changed = true;
    g.world->handleInterface(7);

    // chosenMapBase gives the path without its extension, so the terrain file's .ovm is added
    // here.
    ASSERT_TRUE(g.world->newGame(GameWorld::Story, g.world->chosenMapBase() + ".ovm"));
    EXPECT_EQ(g.count("<font color=white>地图脚本装载成功!</font>"), 1);
    EXPECT_EQ(g.world->battle.commanders[0].name, QStringLiteral("player"));
    for (const Team &t : g.world->battle.teams)
        EXPECT_TRUE(t.exists);
    // A team's alliance is not simply its own number: team 1 is in alliance 0 and team 2 in
    // alliance 1.
    EXPECT_EQ(g.world->battle.teams[1].alliance, 0);
    EXPECT_EQ(g.world->battle.teams[2].alliance, 1);
    EXPECT_FALSE(g.refs().selectpilotpanel.panel->visible) << "the pilot choice is the skirmish's";
}

TEST(BattleStart, AMissingOrBrokenMapStillStartsAndNoMapsLeaveNothingToStart)
{
    Game g;
    writeFile(g.dir.filePath("ov/map/broken.ovm"), "not a terrain file");
    writeFile(g.dir.filePath("ov/map/broken.xml"), "<map");
    // The list was filled when the Game was set up, before these two files existed, so it must be
    // filled again before choose can find the new map.
    ASSERT_TRUE(g.world->fillMapList());
    g.choose("broken");
    g.setRows({true, true, false, false});
    ASSERT_TRUE(g.startSkirmish());
    EXPECT_EQ(g.world->state, GameWorld::Running);
    EXPECT_EQ(g.world->battle.unitCount(), 0) << "no start points, no bases";
    ASSERT_TRUE(g.world->endGame());
    // This path goes past the map list and names a file that does not exist; the battle still
    // starts.
    EXPECT_TRUE(g.world->newGame(GameWorld::Skirmish, "./ov/map/nothing-here.ovm"));

    Game empty(false);
    EXPECT_TRUE(empty.refs().singleplaymenu.maplist->line.isEmpty());
    EXPECT_TRUE(empty.world->chosenMapBase().isEmpty());
    empty.refs().singleplaymenu.panel->visible = true;
    empty.refs().singleplaymenu.vsai->clicked = true;
    empty.world->handleInterface(7);
    // 0 means that no animation is under way, so the click has left the menu where it was.
    EXPECT_EQ(empty.world->menuTransition, 0) << "遭遇战 does nothing without a map";
}

TEST(BattleStart, SettingsActAtOnce)
{
    Game g;
    InterfaceRefs::ConfigMenu &m = g.refs().configmenu;
    m.panel->visible = true;
    struct Case {
        float dragged, snapped;
        int level;
    };
    // The slider snaps to the nearest ten, halves going up, and the level is the snapped value
    // divided by ten: 34 becomes 30 and level 3, while 4.9 drops to 0 and 5 rises to 10.
    for (const Case &c : {Case{37, 40, 4}, Case{34, 30, 3}, Case{4.9f, 0, 0}, Case{5, 10, 1}}) {
        m.geffectlevel->value = c.dragged;
        m.geffectlevel->changed = true;
        g.world->handleInterface(7);
        EXPECT_EQ(m.geffectlevel->value, c.snapped) << c.dragged;
        EXPECT_EQ(g.window.effectLevel, c.level) << c.dragged;
        // Cleared by hand, so that the next handleInterface sees only the changes made for it.
        m.geffectlevel->changed = false;
    }
    m.sightrange->value = 56;
    m.sightrange->changed = true;
    m.densitymark->value = 20;
    m.densitymark->changed = true;
    m.antialias->checked = true;
    m.antialias->changed = true;
    m.fullscreen->checked = true;
    m.fullscreen->changed = true;
    // Four widgets have changed at once, and one call must apply them all, not just the first it
    // finds.
    g.world->handleInterface(7);
    EXPECT_EQ(m.sightrange->value, 60);
    EXPECT_EQ(g.window.density, 4.0f);
    EXPECT_TRUE(g.window.multisampling);
    EXPECT_TRUE(g.window.fullScreen);
}

// Each animation ends with its panels where they go: the leaving one hidden and back at rest,
// the arriving one shown, at rest and taking the mouse.
TEST(BattleStart, MenuAnimationsEndWithBothPanelsInPlace)
{
    Game g;
    InterfaceRefs &r = g.refs();
    struct Case {
        int value;
        Panel *leaving, *arriving;
    };
    // The number is the menuTransition value that starts the animation. A nullptr means that
    // nothing leaves or nothing arrives: 7 and 9 only take a panel away, 8 only brings one.
    const Case cases[] = {
        {1, r.copyright.panel, r.mainmenu.panel},
        {2, r.mainmenu.panel, r.configmenu.panel},
        {3, r.mainmenu.panel, r.singleplaymenu.panel},
        {4, r.configmenu.panel, r.mainmenu.panel},
        {5, r.singleplaymenu.panel, r.mainmenu.panel},
        {7, r.loadingmenu.panel, nullptr},
        {8, nullptr, r.pausemenu.panel},
        {9, r.pausemenu.panel, nullptr},
        {10, r.pausemenu.panel, r.mainmenu.panel},
        {11, r.pausemenu.panel, r.configmenu.panel},
        {12, r.configmenu.panel, r.pausemenu.panel},
    };
    for (const Case &c : cases) {
        // Hides what the previous case left on the screen, so that each case starts with its
        // leaving panel alone.
        for (const auto &p : g.ui->panels)
            p->visible = false;
        if (c.leaving)
            c.leaving->visible = true;
        g.world->menuTransition = c.value;
        g.world->handleInterface(7);
        if (c.leaving) {
            EXPECT_FALSE(c.leaving->interactive) << c.value << ": the leaving panel ignores the mouse";
        }
        if (c.arriving) {
            EXPECT_TRUE(c.arriving->visible) << c.value;
            EXPECT_FALSE(c.arriving->interactive) << c.value;
            // Panels may come in along either axis, so the sum is tested instead of one
            // coordinate.
            EXPECT_NE(c.arriving->x + c.arriving->y, 0.0f) << c.value << ": it starts far away";
        }
        // The count starts at 1 for the step already taken above. The limit of 200 turns an
        // animation that does not end into a failed test instead of a hanging one.
        int steps = 1;
        while (g.world->menuTransition != 0 && steps < 200) {
            g.world->handleInterface(7);
            ++steps;
        }
        EXPECT_LT(steps, 200) << c.value;
        if (c.leaving) {
            EXPECT_FALSE(c.leaving->visible) << c.value;
            EXPECT_TRUE(c.leaving->interactive) << c.value;
            // The position must be back at 0 because panels are used again: the main menu leaves
            // in case 2 and arrives in case 4.
            EXPECT_EQ(c.leaving->y, 0.0f);
            EXPECT_EQ(c.leaving->x, 0.0f);
        }
        if (c.arriving) {
            EXPECT_TRUE(c.arriving->visible) << c.value;
            EXPECT_TRUE(c.arriving->interactive) << c.value;
            EXPECT_EQ(c.arriving->z, 0.0f);
            EXPECT_EQ(c.arriving->rotX + c.arriving->rotY, 0.0f);
        }
    }
}
