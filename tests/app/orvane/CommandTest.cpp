// Commanding in the real game: Space opens the order menu, every follower is told to follow,
// the flagship docks at its base with U, buys a reload in the hangar and sorties.
#include "GameDriver.h"
#include "support/RequireDisplay.h"

#include "data/AttributeRepository.h"
#include "math/ScreenRay.h"
#include "sim/BaseShop.h"
#include "sim/Battle.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The number between the brackets of a price caption such as "填装/6//n/(120)".
int shownPrice(const Widget *w)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\((-?\\d+)\\)")).match(w->caption);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

TEST(Command, FollowOrderForAllThenDockReloadAndSortie)
{
    REQUIRE_DISPLAY();
    Game g;
    g.flyOnDuel();
    Battle &b = g.world.battle;
    AttributeRepository &defs = *g.engine->repository;
    g.spareThePlayer();
    const int base = g.firstBase(0);
    ASSERT_GE(base, 0);
    Unit &player = g.player();

    // Space with the cursor on a follower: the order menu for it; the scope "all followers",
    // then 紧随.
    const InterfaceRefs::CommandMenu &m = g.refs.commandmenu;
    int follower = -1;
    b.forEachUnit([&](int i, const Unit &u) {
        if (follower < 0 && u.captain == b.playerUnit)
            follower = i;
    });
    ASSERT_GE(follower, 0);
    QPoint on;
    ASSERT_TRUE(g.waitFor([&] { return windowPoint(g, b.units[size_t(follower)], &on); }, 10000));
    QTest::mouseMove(g.window->windowHandle(), on);
    QTest::qWait(50);
    g.key(Qt::Key_Space);
    ASSERT_TRUE(g.ready(m.panel));
    // The escort flies in formation: the cursor is on one of them, not necessarily the first.
    ASSERT_GE(g.world.commandedUnit, 0);
    EXPECT_EQ(b.units[size_t(g.world.commandedUnit)].captain, b.playerUnit);
    EXPECT_EQ(g.world.state, GameWorld::Paused);
    g.click(m.selection[2]);
    EXPECT_TRUE(m.selection[2]->checked);
    QTest::qWait(100);
    g.window->grabFramebuffer().save(testOutput(QStringLiteral("command")) + "/order-menu.png", "PNG");
    EXPECT_EQ(m.cmdbtn[5]->caption, QStringLiteral("紧随[/6/K/0/]"));
    g.click(m.cmdbtn[5]);
    ASSERT_TRUE(g.waitFor([&] { return !m.panel->visible && g.world.state == GameWorld::Running; }));
    int followers = 0;
    b.forEachUnit([&](int, const Unit &u) {
        if (u.captain == b.playerUnit) {
            ++followers;
            EXPECT_EQ(u.order, 5);
        }
    });
    EXPECT_GE(followers, 2);

    // Beside the base and the cursor on it: Space offers the dock, U docks.
    const Unit &home = b.units[size_t(base)];
    player.x = home.x + defs.unit(home.type)->radius;
    player.y = home.y;
    player.speed = player.strafespeed = player.turnspeed = 0.0f;
    player.sx = player.sy = player.sz = 0.0f;
    QPoint at;
    ASSERT_TRUE(g.waitFor([&] { return windowPoint(g, home, &at); }, 10000));
    QTest::mouseMove(g.window->windowHandle(), at);
    QTest::qWait(50);
    g.key(Qt::Key_Space);
    ASSERT_TRUE(g.waitFor([&] { return m.panel->visible && g.world.commandedUnit == base; }, 10000));
    EXPECT_EQ(m.cmdbtn[1]->caption, QStringLiteral("停泊[/6/U/0/]"));
    g.key(Qt::Key_U);
    const InterfaceRefs::BaseMenu &bm = g.refs.basemenu;
    const InterfaceRefs::PlayerPanel &pp = g.refs.playerpanel;
    ASSERT_TRUE(g.ready(bm.panel));
    EXPECT_EQ(player.dockedIn, base);

    // A reload bought: the points fall by the price on the fill button.
    int slot = -1;
    for (int i = 0; i < Unit::kPlugSlots && slot < 0; ++i)
        if (player.plugs[size_t(i)].mounted() && defs.plug(player.plugs[size_t(i)].plug)->maxbulletcount > 0)
            slot = i;
    ASSERT_GE(slot, 0);
    player.plugs[size_t(slot)].bullets = 0;
    player.points = 10000.0f;
    g.chooseLine(pp.pluglist, pp.pluglist->line[slot + 1]);
    ASSERT_TRUE(g.waitFor([&] { return shownPrice(pp.fill) > 0; }, 5000)) << pp.fill->caption.toStdString();
    const int price = shownPrice(pp.fill);
    EXPECT_EQ(price, int(reloadCost(b, b.playerUnit, slot)));
    g.click(pp.fill);
    EXPECT_FLOAT_EQ(player.points, 10000.0f - float(price));
    EXPECT_EQ(player.plugs[size_t(slot)].bullets, int(defs.plug(player.plugs[size_t(slot)].plug)->maxbulletcount));
    QTest::qWait(100);
    g.window->grabFramebuffer().save(testOutput(QStringLiteral("command")) + "/hangar.png", "PNG");

    // The sortie waits for its countdown, then the flagship leaves the base.
    const int wait = g.world.sortieCountdown;
    EXPECT_GE(wait, price * kSortieMsPerPoint - 200);
    g.click(bm.exit);
    ASSERT_TRUE(g.waitFor([&] { return player.dockedIn < 0 && g.world.state == GameWorld::Running; }, wait + 20000));
    EXPECT_TRUE(g.refs.hud.panel->visible);
    EXPECT_EQ(bm.exit->caption, QStringLiteral("<<出击[Esc]"));
}
