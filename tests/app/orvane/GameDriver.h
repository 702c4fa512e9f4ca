#pragma once

// The real engine on the default mod, driven like a player: clicks at the widgets' places on
// the window, keys held as a hand holds them.
#include "support/EngineFixture.h"
#include "support/InputSeen.h"

#include "data/AttributeRepository.h"
#include "math/ScreenRay.h"
#include "sim/Unit.h"
#include "world/GameWorld.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// The survey answered, so that the copyright picture takes the first click.
inline const QByteArray kAnsweredConfig = "<config><settings firstrun=\"0\"/></config>";

// Records every line of the log and the loading panel's progress at every frame painted.
struct Recorder : QObject {
    GameWorld *world = nullptr;
    QList<float> progress;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The values the panel showed, each once (it is drawn more than once while it flies in).
        if (event->type() == QEvent::Paint && world && world->refs.loadingmenu.panel->visible
            && (progress.isEmpty() || progress.back() != world->refs.loadingmenu.progress->value))
            progress << world->refs.loadingmenu.progress->value;
        return false;
    }
};

struct Game : EngineFixture {
    GameWorld &world = *engine->gameWorld;
    InterfaceRefs &refs = world.refs;
    Recorder recorder;
    QStringList log;

    Game() : EngineFixture(1024, 768, kAnsweredConfig)
    {
        recorder.world = &world;
        window->installEventFilter(&recorder);
    }

    bool waitFor(const std::function<bool()> &done, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    // The menus stand still and the panel takes the mouse.
    bool ready(const Panel *p)
    {
        return waitFor(
            [&] { return world.menuTransition == 0 && !ui().transitionRunning() && p->visible && p->interactive; });
    }
    QPoint centre(const Widget *w)
    {
        WindowRect r;
        EXPECT_TRUE(ui().windowRect(*w, &r)) << w->name.toStdString();
        return QPoint(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    }
    // A click as a hand makes it: the button stays down until the game has taken a step with it
    // pressed (a press and release between two steps are a click the game never sees, and on a
    // loaded machine a step can take longer than a quick hand).
    void clickAt(QPoint p)
    {
        QTest::mouseMove(window->windowHandle(), p);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(150);
        waitUntilPressSeen(world.mouse, Qt::LeftButton);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::qWait(60);
    }
    void click(const Widget *w) { clickAt(centre(w)); }
    // A line of a text list, by its text.
    void chooseLine(Widget *list, const QString &text)
    {
        const int index = list->line.indexOf(text);
        ASSERT_GE(index, 0) << text.toStdString();
        WindowRect r;
        ASSERT_TRUE(ui().windowRect(*list, &r));
        const double lineHeight = (r.bottom - r.top) / list->lineperscreen;
        clickAt(QPoint(int((r.left + r.right) / 2), int(r.top + (index - list->startline + 0.5) * lineHeight)));
        EXPECT_EQ(list->currentline, index);
    }
    // A key held for a tenth of a second, as a hand presses it, and at least until the game has
    // taken a step with it down.
    void key(Qt::Key k)
    {
        QTest::keyPress(window, k);
        QTest::qWait(100);
        waitUntilKeySeen(world.keyboard, int(k));
        QTest::keyRelease(window, k);
        QTest::qWait(50);
    }
    // From the main menu to a running skirmish on `mapName` with the rows as they are, or
    // with the first row's race set (a line of its drop-down; 0 is the random choice).
    void startSkirmish(const QString &mapName, int firstRace = -1)
    {
        ASSERT_TRUE(ready(refs.mainmenu.panel));
        click(refs.mainmenu.singleplay);
        ASSERT_TRUE(ready(refs.singleplaymenu.panel));
        chooseLine(refs.singleplaymenu.maplist, mapName);
        if (firstRace >= 0)
            refs.singleplaymenu.race[0]->currentline = firstRace;
        ASSERT_TRUE(refs.singleplaymenu.vsai->visible);
        click(refs.singleplaymenu.vsai);
        ASSERT_TRUE(waitFor([&] { return world.state == GameWorld::Running; }));
    }
    // From the copyright picture to the first race's first pilot flying on the duel map (its
    // fighter carries a missile pod with a magazine), in the advanced scheme: the mouse aims and
    // does not steer, and the cursor stays where it is put.
    void flyOnDuel()
    {
        ASSERT_TRUE(ready(refs.copyright.panel));
        click(refs.copyright.enter);
        startSkirmish(QStringLiteral("duel"), 1);
        click(refs.selectpilotpanel.pilot[0]);
        ASSERT_TRUE(waitFor([&] { return world.battle.playerUnit >= 0 && refs.hud.panel->visible; }));
        key(Qt::Key_G);
        ASSERT_TRUE(world.advancedControls);
    }
    Unit &player() { return world.battle.units[size_t(world.battle.playerUnit)]; }
    // The first base of a team, −1 for none.
    int firstBase(int team)
    {
        int base = -1;
        world.battle.forEachUnit([&](int i, const Unit &u) {
            if (base < 0 && u.team == team && engine->repository->unit(u.type)->buildingtype == 1)
                base = i;
        });
        return base;
    }
    // The other sides hold their fire and the player's flagship cannot fall: for tests about
    // what the player does, not about surviving the computer.
    void spareThePlayer()
    {
        world.battle.forEachUnit([&](int i, const Unit &u) {
            if (u.team != 0)
                world.battle.units[size_t(i)].ai = false;
        });
        player().durability = 1e6f;
    }
    // The flagship at rest `distance` south of a unit, facing it (yaw 0 looks along +y).
    void parkSouthOf(const Unit &u, float distance)
    {
        Unit &p = player();
        p.x = u.x;
        p.y = u.y - distance;
        p.z = 0.0f;
        p.a = 0.0f;
        p.speed = p.strafespeed = p.turnspeed = 0.0f;
        p.sx = p.sy = p.sz = 0.0f;
    }
};

// The directory a test saves its pictures in: build/test-output/<name>.
inline QString testOutput(const QString &name)
{
    const QString dir = qEnvironmentVariable("OV_BUILD_DIR", QDir::tempPath()) + "/test-output/" + name;
    QDir().mkpath(dir);
    return dir;
}

// Where a unit shows in the game's window, in the mouse's pixels; false when it is not in view.
inline bool windowPoint(const Game &g, const Unit &u, QPoint *out)
{
    CameraMatrices m;
    double x, y, depth;
    if (!g.window->sceneMatrices(m) || !projectPoint(m, CVec3(u.x, u.y, u.z), &x, &y, &depth))
        return false;
    *out = QPoint(int(x), int(m.viewport[3] - y));
    return depth > 0 && depth < 1 && out->x() > 0 && out->y() > 0 && out->x() < m.viewport[2]
           && out->y() < m.viewport[3];
}
