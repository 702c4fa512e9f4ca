// Fighting in the real game: a click picks the enemy base, the mouse buttons fire at it, a
// digit key casts a skill, and a picture of the shots.
#include "GameDriver.h"
#include "support/RequireDisplay.h"

#include "data/AttributeRepository.h"
#include "math/ScreenRay.h"
#include "sim/Battle.h"

#include <QDir>

TEST(Combat, TheBaseIsPickedWithAClickShotAtWithBothButtonsAndASkillSpendsAUse)
{
    REQUIRE_DISPLAY();
    Game g;
    g.flyOnDuel();
    Battle &b = g.world.battle;
    AttributeRepository &defs = *g.engine->repository;
    const int base = g.firstBase(1);
    ASSERT_GE(base, 0);
    const Unit &target = b.units[size_t(base)];
    g.parkSouthOf(target, 25.0f);
    g.spareThePlayer();
    Unit &player = g.player();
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

    // The left button fires the guns; the base loses durability and the bar follows. The
    // flagship is parked again first, and again before the pod: the wait and the guns' recoil
    // turn it, and a turret whose arc no longer reaches the base never comes onto its aim.
    g.parkSouthOf(target, 25.0f);
    QTest::qWait(100);
    windowPoint(g, target, &at);
    QTest::mouseMove(g.window->windowHandle(), at);
    QTest::mousePress(g.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(g.waitFor([&] { return b.teams[0].shots > 0 && b.bullets.count() > 0; }, 10000))
        << "shots fly: player at " << player.x << "," << player.y << " yaw " << player.a << " target " << player.target;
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
    g.parkSouthOf(target, 25.0f);
    QTest::qWait(100);
    windowPoint(g, target, &at);
    // Held until the pod has turned onto its aim and fired (its turret turns slowly), as a
    // player holds the button.
    QTest::mouseMove(g.window->windowHandle(), at);
    QTest::mousePress(g.window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    g.waitFor([&] { return player.plugs[1].bullets < missiles; }, 10000);
    QTest::mouseRelease(g.window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_LT(player.plugs[1].bullets, missiles)
        << "the pod fires: player at " << player.x << "," << player.y << "," << player.z << " yaw " << player.a
        << " pitch " << player.b << " pod " << player.plugs[1].azimuth << "," << player.plugs[1].elevation << " reload "
        << player.plugs[1].reload << " target " << player.target;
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
