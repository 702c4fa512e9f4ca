// From the copyright screen to a running skirmish and back, in the real engine on the default
// mod, driven by mouse clicks at the widgets' places on the window and by keys.
#include "GameDriver.h"
#include "support/InputSeen.h"
#include "support/LogOrder.h"
#include "support/RequireDisplay.h"

#include "audio/SoundEngine.h"
#include "input/KeyboardManager.h"
#include "render/scene/SceneRenderer.h"
#include "sim/Battle.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

int count(const QStringList &lines, const QString &text)
{
    return int(std::count(lines.begin(), lines.end(), text));
}

} // namespace

TEST(Lifecycle, CopyrightToSkirmishPauseEndAndASecondSkirmish)
{
    REQUIRE_DISPLAY();
    Game g;
    ASSERT_TRUE(g.waitFor([&] { return g.refs.copyright.panel->visible && g.refs.copyright.panel->interactive; }));
    ASSERT_FALSE(g.refs.singleplaymenu.maplist->line.isEmpty()) << "the map list is filled at start-up";

    g.click(g.refs.copyright.enter);
    ASSERT_TRUE(g.ready(g.refs.mainmenu.panel));
    EXPECT_FALSE(g.refs.copyright.panel->visible);
    EXPECT_FALSE(g.refs.singleplaymenu.mapinfo->caption.isEmpty()) << "the chosen map is described";

    g.startSkirmish(QStringLiteral("duel"));
    GameWorld &world = g.world;
    EXPECT_EQ(g.recorder.progress, QList<float>({0, 3, 5, 7, 8}))
        << "each step redraws the loading panel at once (10 comes after it is hidden)";
    EXPECT_EQ(world.battleKind, GameWorld::Skirmish);
    // Two rows on, two start points on the duel map: one base each, at different points.
    ASSERT_TRUE(world.battle.teams[0].exists && world.battle.teams[1].exists);
    EXPECT_FALSE(world.battle.teams[2].exists);
    EXPECT_EQ(world.battle.unitCount(), 2);
    EXPECT_NE(world.battle.teams[0].startPoint, world.battle.teams[1].startPoint);
    EXPECT_TRUE(world.refs.selectpilotpanel.panel->visible);
    EXPECT_FALSE(world.refs.bg.panel->visible);
    EXPECT_TRUE(world.refs.selectpilotpanel.pilot[0]->visible);
    EXPECT_FALSE(world.refs.selectpilotpanel.pilot[0]->caption.isEmpty()) << "the race's pilots are offered";

    // What the player sees first: the pilot choice over the map.
    QTest::qWait(300);
    const QString kept = qEnvironmentVariable("OV_BUILD_DIR", QDir::tempPath()) + "/test-output/lifecycle";
    QDir().mkpath(kept);
    g.window->grabFramebuffer().save(kept + "/skirmish-hangar.png", "PNG");
    // The bases, each with its turrets, are in the render queue of every frame; the picture
    // looks at the first one with the hangar panels out of the way.
    const int queuedBefore = g.window->scene->renderQueue.count;
    world.queueUnits();
    EXPECT_GE(g.window->scene->renderQueue.count - queuedBefore, 2);
    const Unit *base = world.battle.unit(world.battle.firstUnit);
    ASSERT_NE(base, nullptr);
    g.refs.basemenu.panel->visible = g.refs.selectpilotpanel.panel->visible = false;
    g.window->setCamera(base->x, base->y, 0, 0.7854f, 0.5f, 45);
    QTest::qWait(300);
    // A grab draws a frame of its own: the units go into its queue as a tick puts them.
    world.queueUnits();
    const QImage bases = g.window->grabFramebuffer();
    bases.save(kept + "/skirmish-start.png", "PNG");
    g.refs.basemenu.panel->visible = g.refs.selectpilotpanel.panel->visible = true;

    g.key(Qt::Key_Escape);
    ASSERT_TRUE(g.waitFor([&] { return world.state == GameWorld::Paused; }));
    ASSERT_TRUE(g.ready(g.refs.pausemenu.panel));
    g.click(g.refs.pausemenu.exit);
    ASSERT_TRUE(g.refs.pausemenu.exitconfirm->visible);
    g.click(g.refs.pausemenu.exitconfirm);
    ASSERT_TRUE(g.waitFor([&] { return world.state == GameWorld::Menus; }));
    ASSERT_TRUE(g.ready(g.refs.mainmenu.panel));
    EXPECT_FALSE(g.refs.pausemenu.panel->visible);
    EXPECT_TRUE(g.refs.bg.panel->visible);
    EXPECT_FALSE(g.refs.selectpilotpanel.panel->visible);
    EXPECT_EQ(world.battle.unitCount(), 0);

    // The second battle of the run loads no definitions again.
    g.recorder.progress.clear();
    g.startSkirmish(QStringLiteral("skirmish4"));
    EXPECT_EQ(g.recorder.progress, QList<float>({0, 8}));
    EXPECT_EQ(world.battle.unitCount(), 2);
}

// The sequence as the log tells it, and the music of the menus (heard through OpenAL's wave
// writer).
TEST(Lifecycle, TheLogAndTheMusicFollowTheBattle)
{
    REQUIRE_DISPLAY();
    QTemporaryDir wave;
    QFile conf(wave.filePath("alsoft.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[general]\ndrivers=wave\n[wave]\nfile=" + wave.filePath("heard.wav").toUtf8() + "\n");
    conf.close();
    qputenv("ALSOFT_CONF", wave.filePath("alsoft.conf").toUtf8());
    Game g;
    SoundEngine &sound = *g.engine->soundEngine;
    ASSERT_TRUE(g.waitFor([&] { return g.refs.copyright.panel->visible; }));
    EXPECT_EQ(sound.musicName, QStringLiteral("menu.wav"));
    g.click(g.refs.copyright.enter);
    g.startSkirmish(QStringLiteral("duel"));
    EXPECT_TRUE(sound.musicName.isEmpty()) << "the battle stops the menu music";
    const QStringList started = g.logLines();
    EXPECT_TRUE(inOrder(started, {"开始新游戏", "装载单位属性", "装载插件属性", "装载机师属性", "载入模型列表",
                                  "载入地图配置文件", "载入场景完毕"}))
        << started.join('\n').toStdString();
    EXPECT_EQ(count(started, QStringLiteral("地图脚本装载成功!")), 0) << "a skirmish runs no map script";

    // Return pauses and resumes, writing the mode into the HUD.
    g.key(Qt::Key_Return);
    EXPECT_EQ(g.world.state, GameWorld::Paused);
    EXPECT_EQ(g.refs.hud.statuslabel->caption, QStringLiteral("游戏/4 暂停"));
    g.key(Qt::Key_Return);
    EXPECT_EQ(g.world.state, GameWorld::Running);
    EXPECT_EQ(g.refs.hud.statuslabel->caption, QStringLiteral("游戏/8 继续"));

    EXPECT_TRUE(g.world.pause());
    EXPECT_TRUE(g.world.endGame());
    EXPECT_FALSE(g.world.endGame()) << "a game ends once";
    EXPECT_EQ(sound.musicName, QStringLiteral("menu.wav"));
    const QStringList ended = g.logLines();
    EXPECT_EQ(ended.mid(started.size()), QStringList({"暂停游戏", "继续游戏", "暂停游戏", "结束游戏，释放资源"}));
}

// A leaving menu takes no clicks: 游戏选项 clicked while the main menu flies off to the single
// play menu does nothing.
TEST(Lifecycle, TheMainMenuIgnoresClicksWhileItFliesAway)
{
    REQUIRE_DISPLAY();
    Game g;
    ASSERT_TRUE(g.ready(g.refs.copyright.panel));
    g.click(g.refs.copyright.enter);
    ASSERT_TRUE(g.ready(g.refs.mainmenu.panel));
    const QPoint config = g.centre(g.refs.mainmenu.config);
    g.click(g.refs.mainmenu.singleplay);
    ASSERT_EQ(g.world.menuTransition, 3);
    g.clickAt(config);
    ASSERT_TRUE(g.ready(g.refs.singleplaymenu.panel));
    EXPECT_FALSE(g.refs.configmenu.panel->visible);
    EXPECT_EQ(g.world.configReturnPanel, nullptr);
}

// The first-run survey: the fourth answer runs from the mouse; an answer sets the camera
// settings and lets the copyright picture take the mouse.
TEST(Lifecycle, TheFirstRunSurveyAnswersAndTheFourthAnswerCannotBeClicked)
{
    REQUIRE_DISPLAY();
    EngineFixture f(1024, 768, "<config><settings firstrun=\"1\" descent=\"0\" lookdown=\"1\"/></config>");
    GameWorld &world = *f.engine->gameWorld;
    InterfaceRefs::FirstRunMenu &survey = world.refs.firstrunmenu;
    ASSERT_TRUE(survey.panel->visible);
    EXPECT_FALSE(world.refs.copyright.panel->interactive);
    QTest::qWait(200);

    WindowRect r;
    ASSERT_TRUE(f.ui().windowRect(*survey.four, &r));
    const QPoint four(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    QTest::mouseMove(f.window->windowHandle(), four);
    QTest::qWait(200);
    EXPECT_FALSE(survey.four->visible) << "it hides under the mouse";
    ASSERT_TRUE(f.ui().windowRect(*survey.two, &r));
    const QPoint two(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    QTest::mouseMove(f.window->windowHandle(), two);
    QTest::qWait(200);
    EXPECT_TRUE(survey.four->visible) << "and comes back over another answer";

    ASSERT_TRUE(f.ui().windowRect(*survey.one, &r));
    const QPoint one(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    QTest::mouseMove(f.window->windowHandle(), one);
    QTest::mousePress(f.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, one);
    QTest::qWait(60);
    waitUntilPressSeen(world.mouse, Qt::LeftButton);
    QTest::mouseRelease(f.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, one);
    QElapsedTimer t;
    t.start();
    while (survey.panel->visible && t.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_FALSE(survey.panel->visible) << "the survey flips away";
    EXPECT_TRUE(world.settings.descent());
    EXPECT_FALSE(world.settings.lookDown());
    EXPECT_TRUE(world.refs.copyright.panel->interactive);
}
