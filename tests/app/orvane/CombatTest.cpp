// Fighting in the real game: a click picks the enemy base, the mouse buttons fire at it, a
// digit key casts a skill, and a picture of the shots.
#include "GameDriver.h"
#include "support/RequireDisplay.h"

#include "data/AttributeRepository.h"
#include "math/ScreenRay.h"
#include "sim/Battle.h"

#include <QDir>

namespace {

void holdButton(Game &g, Qt::MouseButton button, QPoint at, int ms)
{
    QTest::mouseMove(g.window->windowHandle(), at);
    QTest::mousePress(g.window->windowHandle(), button, Qt::NoModifier, at);
    QTest::qWait(ms);
    QTest::mouseRelease(g.window->windowHandle(), button, Qt::NoModifier, at);
    QTest::qWait(60);
}

} // namespace

TEST(Combat, TheBaseIsPickedWithAClickShotAtWithBothButtonsAndASkillSpendsAUse)
{
    REQUIRE_DISPLAY();
    Game g;
    ASSERT_TRUE(g.ready(g.refs.copyright.panel));
    g.click(g.refs.copyright.enter);
    // The first race: its first pilot's fighter carries a missile pod with a magazine.
    g.startSkirmish(QStringLiteral("duel"), 1);
    Battle &b = g.world.battle;
    AttributeRepository &defs = *g.engine->repository;
    g.click(g.refs.selectpilotpanel.pilot[0]);
    ASSERT_TRUE(g.waitFor([&] { return b.playerUnit >= 0 && g.refs.hud.panel->visible; }));
    g.key(Qt::Key_G); // the advanced scheme: the mouse aims and does not steer
    ASSERT_TRUE(g.world.advancedControls);

    int base = -1;
    b.forEachUnit([&](int i, const Unit &u) {
        if (base < 0 && u.team == 1 && defs.unit(u.type)->buildingtype == 1)
            base = i;
    });
    ASSERT_GE(base, 0);
    const Unit &target = b.units[size_t(base)];
    // The flagship at rest 25 south of the enemy base, facing it (yaw 0 looks along +y).
    Unit &player = b.units[size_t(b.playerUnit)];
    player.x = target.x;
    player.y = target.y - 25.0f;
    player.z = 0.0f;
    player.a = 0.0f;
    player.speed = player.strafespeed = player.turnspeed = 0.0f;
    player.sx = player.sy = player.sz = 0.0f;
    // The enemy holds its fire and the flagship cannot fall: this test is about the player's
    // weapons, not about surviving the computer's.
    b.forEachUnit([&](int i, const Unit &u) {
        if (u.team != 0)
            b.units[size_t(i)].ai = false;
    });
    player.durability = 1e6f;
    QPoint at;
    ASSERT_TRUE(g.waitFor([&] { return target.sight[0] == 3 && windowPoint(g, target, &at); }, 10000))
        << "the base comes into view: sight " << target.sight[0] << ", at " << at.x() << "," << at.y() << " player "
        << player.x << "," << player.y << " base " << target.x << "," << target.y << " camera " << g.world.camera.x
        << "," << g.world.camera.y << " mode " << g.world.camera.mode;

    // A click on it makes it the target; its bar shows in the target panel.
    g.clickAt(at);
    ASSERT_TRUE(g.waitFor([&] { return player.target == base; }, 10000));
    ASSERT_TRUE(g.waitFor([&] { return g.refs.targetpanel.panel->visible; }, 10000));
    const float barBefore = g.refs.targetpanel.targetdurability->value;
    const float durabilityBefore = target.durability;

    // The left button fires the guns; the base loses durability and the bar follows.
    windowPoint(g, target, &at);
    QTest::mouseMove(g.window->windowHandle(), at);
    QTest::mousePress(g.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(g.waitFor([&] { return b.teams[0].shots > 0 && b.bullets.count() > 0; }, 10000)) << "shots fly";
    g.world.queueUnits(true);
    g.window->grabFramebuffer().save(testOutput(QStringLiteral("combat")) + "/guns.png", "PNG");
    EXPECT_TRUE(g.waitFor([&] { return target.durability < durabilityBefore; }, 10000)) << "the base is hit";
    QTest::mouseRelease(g.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(g.waitFor([&] { return g.refs.targetpanel.targetdurability->value < barBefore; }, 10000));
    EXPECT_GT(b.teams[0].hits, 0);

    // The right button fires the missile pod (slot 1, a magazine of 24): the HUD counts down.
    const PlugDefinition *pod = defs.plug(player.plugs[1].plug);
    ASSERT_TRUE(pod && pod->secondary && pod->maxbulletcount > 0);
    const int missiles = player.plugs[1].bullets;
    EXPECT_EQ(g.refs.hud2.bulletcount[1]->caption, QStringLiteral("/1 %1").arg(missiles));
    windowPoint(g, target, &at);
    holdButton(g, Qt::RightButton, at, 800);
    EXPECT_LT(player.plugs[1].bullets, missiles);
    EXPECT_TRUE(g.waitFor(
        [&] { return g.refs.hud2.bulletcount[1]->caption == QStringLiteral("/1 %1").arg(player.plugs[1].bullets); },
        10000));

    // Key 1 casts the first skill: one use fewer, and its slot reloads.
    const int uses = player.skillUses[0];
    ASSERT_GT(uses, 0);
    g.key(Qt::Key_1);
    EXPECT_EQ(player.skillUses[0], uses - 1);
    EXPECT_GT(player.skillReloads[0], 0.0f);
    EXPECT_EQ(b.teams[0].skillsUsed, 1);
    QTest::qWait(200);
    g.world.queueUnits(true);
    g.window->grabFramebuffer().save(testOutput(QStringLiteral("combat")) + "/skill.png", "PNG");
}
