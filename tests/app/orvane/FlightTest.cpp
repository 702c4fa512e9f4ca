// Flying in the real game: the pilot choice, the flagship and its escort, keys that steer and
// build, and pictures of the flight and the HUD.
#include "GameDriver.h"
#include "support/RequireDisplay.h"

#include "data/AttributeRepository.h"
#include "render/scene/SceneRenderer.h"
#include "sim/Battle.h"

#include <QCursor>
#include <QDir>

#include <cmath>

namespace {

// Held long enough for a slow frame on a busy machine to see both the press and the release.
void hold(Game &g, Qt::Key key, int ms)
{
    QTest::keyPress(g.window, key);
    QTest::qWait(ms);
    QTest::keyRelease(g.window, key);
    QTest::qWait(60);
}

} // namespace

TEST(Flight, APilotIsChosenTheFlagshipFliesBuildsAndTheHudShowsIt)
{
    REQUIRE_DISPLAY();
    Game g;
    ASSERT_TRUE(g.ready(g.refs.copyright.panel));
    g.click(g.refs.copyright.enter);
    g.startSkirmish(QStringLiteral("duel"));
    Battle &b = g.world.battle;
    AttributeRepository &defs = *g.engine->repository;

    g.click(g.refs.selectpilotpanel.pilot[0]);
    ASSERT_TRUE(g.waitFor([&] { return b.playerUnit >= 0; }));
    // The enemy holds its fire and the flagship cannot fall: this test is about flying.
    b.forEachUnit([&](int i, const Unit &u) {
        if (u.team != 0)
            b.units[size_t(i)].ai = false;
    });
    b.units[size_t(b.playerUnit)].durability = 1e6f;
    const Unit &player = b.units[size_t(b.playerUnit)];
    const Team &team = b.teams[0];
    const RaceDefinition *race = defs.race(team.race);
    EXPECT_EQ(player.pilot, race->pilots[0]);
    const float ring = 2 * defs.unit(race->buildings[0])->radius + defs.unit(player.type)->radius;
    EXPECT_NEAR(std::hypot(player.x - team.startX, player.y - team.startY), ring, 2.0f) << "beside the base";
    int escorts = 0;
    b.forEachUnit([&](int, const Unit &u) { escorts += u.captain == b.playerUnit; });
    EXPECT_EQ(escorts, int(defs.pilot(player.pilot)->soldiers.size()));
    ASSERT_TRUE(g.waitFor([&] { return !g.refs.selectpilotpanel.panel->visible && g.refs.hud.panel->visible; }));
    EXPECT_TRUE(g.refs.hud2.mapview->visible) << "the minimap comes with the HUD";

    // The simple scheme: the mouse off to the right turns the view and is drawn back to the
    // centre column, a step at a time.
    const QPoint centre(g.window->width() / 2, g.window->height() / 2);
    const float yaw0 = g.world.camera.yaw;
    QCursor::setPos(g.window->mapToGlobal(centre + QPoint(240, 0)));
    EXPECT_TRUE(
        g.waitFor([&] { return std::abs(g.window->mapFromGlobal(QCursor::pos()).x() - centre.x()) <= 1; }, 5000))
        << "the cursor is recentred";
    EXPECT_NE(g.world.camera.yaw, yaw0) << "the view turned towards the mouse";

    // G: the advanced scheme, written into the mode label; the mouse no longer steers.
    hold(g, Qt::Key_G, 300);
    EXPECT_TRUE(g.world.advancedControls);
    EXPECT_EQ(g.refs.hud.statuslabel->caption, QStringLiteral("/8/高级操作方式"));

    // W: forward, along the unit's heading (yaw 0 faces +y).
    const float x0 = player.x, y0 = player.y;
    hold(g, Qt::Key_W, 1200);
    const double a = player.a * 3.1416 / 180.0;
    const double along = (player.x - x0) * -std::sin(a) + (player.y - y0) * std::cos(a);
    EXPECT_GT(along, 1.0) << "it flew forward";
    QTest::qWait(200);
    // A grab draws a frame of its own: the units go into its queue as a tick puts them.
    g.world.queueUnits(true);
    g.window->grabFramebuffer().save(testOutput(QStringLiteral("flight")) + "/flight.png", "PNG");

    // The target is highlighted (an arrow when it is off screen); Shift rings every unit in
    // view and highlights the escort.
    int enemy = -1;
    b.forEachUnit([&](int i, const Unit &u) {
        if (u.team != 0 && enemy < 0)
            enemy = i;
    });
    ASSERT_GE(enemy, 0);
    hold(g, Qt::Key_Shift, 300);
    EXPECT_TRUE(g.world.markerOverlay);
    b.units[size_t(b.playerUnit)].target = enemy;
    g.world.revealAll = true;
    g.world.queueUnits(true);
    int targetMarks = 0, escortMarks = 0, rings = 0;
    const auto &markers = g.window->scene->markerQueue;
    for (int i = 0; i < markers.count; ++i) {
        const Marker &m = markers.items[size_t(i)];
        targetMarks += m.kind == 0 && m.unit == enemy && m.relation == 2;
        escortMarks += m.kind == 0 && m.unit >= 0 && b.units[size_t(m.unit)].captain == b.playerUnit;
        rings += m.kind == 3 && m.unit >= 0;
    }
    EXPECT_GE(targetMarks, 1);
    EXPECT_GE(escortMarks, int(defs.pilot(player.pilot)->soldiers.size()));
    EXPECT_GT(rings, escortMarks);
    g.window->grabFramebuffer().save(testOutput(QStringLiteral("flight")) + "/markers.png", "PNG");
    g.world.revealAll = false;
    hold(g, Qt::Key_Shift, 300);
    EXPECT_FALSE(g.world.markerOverlay);

    // F1, then F1 again: the race's first building in front, paid for.
    const int type = race->buildings[0];
    const float funds = defs.unit(type)->resource * 2.0f;
    b.teams[0].resources = funds;
    const int before = b.unitCount();
    hold(g, Qt::Key_F1, 300);
    EXPECT_EQ(g.world.buildSelection, type);
    EXPECT_TRUE(g.refs.buildmenu.building->caption.contains(QStringLiteral("建造:")));
    hold(g, Qt::Key_F1, 300);
    EXPECT_EQ(g.world.buildSelection, -1);
    EXPECT_EQ(b.unitCount(), before + 1);
    EXPECT_LT(b.teams[0].resources, funds - defs.unit(type)->resource + 50);
    QTest::qWait(200);
    // The HUD's picture of the unit, outlined red when it is down to less than half.
    EXPECT_EQ(g.refs.hud.unitview->drawunit, b.playerUnit);
    b.units[size_t(b.playerUnit)].durability = defs.unit(player.type)->durability * 0.4f;
    g.world.queueUnits(true);
    const QImage hud = g.window->grabFramebuffer();
    hud.save(testOutput(QStringLiteral("flight")) + "/hud.png", "PNG");
    WindowRect r;
    ASSERT_TRUE(g.ui().windowRect(*g.refs.hud.unitview, &r));
    // The HUD's corner may lie partly outside a 4:3 window.
    const QRect picture =
        QRect(int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)).intersected(hud.rect());
    int red = 0;
    for (int y = picture.top(); y < picture.bottom(); ++y)
        for (int x = picture.left(); x < picture.right(); ++x) {
            const QColor c = hud.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 20) << "the red outline of a unit below half its durability";
}
