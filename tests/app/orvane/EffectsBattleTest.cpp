// Graphic effects in the real game: shots with their flashes and trails, and units that
// explode, in a picture of the battle.
#include "GameDriver.h"
#include "support/RequireDisplay.h"

#include "data/AttributeRepository.h"
#include "fx/EffectTable.h"
#include "math/ScreenRay.h"
#include "render/effects/EffectRenderer.h"
#include "sim/Battle.h"

#include <QDir>

TEST(EffectsBattle, ShotsTrailsAndExplosionsAreDrawn)
{
    REQUIRE_DISPLAY();
    Game g;
    g.flyOnDuel();
    Battle &b = g.world.battle;
    AttributeRepository &defs = *g.engine->repository;
    const int base = g.firstBase(1);
    ASSERT_GE(base, 0);
    const Unit &target = b.units[size_t(base)];
    g.parkSouthOf(target, 30.0f);
    g.spareThePlayer();
    Unit &player = g.player();
    QPoint at;
    ASSERT_TRUE(g.waitFor([&] { return target.sight[0] == 3 && windowPoint(g, target, &at); }, 10000));
    g.clickAt(at);
    ASSERT_TRUE(g.waitFor([&] { return player.target == base; }, 10000));

    // Guns and missiles at the base; a few enemy fighters between break apart.
    windowPoint(g, target, &at);
    QTest::mouseMove(g.window->windowHandle(), at);
    QTest::mousePress(g.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(g.window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    const Unit &p = player;
    int fighterType = -1;
    for (int t = 0; t < defs.unitCount() && fighterType < 0; ++t)
        if (defs.unit(t)->race == defs.unit(target.type)->race && defs.unit(t)->buildingtype == 0)
            fighterType = t;
    ASSERT_GE(fighterType, 0);
    const auto drawn = [&](int type) {
        int n = 0;
        for (const EffectQuad &q : g.window->effectRenderer->lastQuads())
            n += q.type == type;
        return n;
    };
    // Effects age by the frame's time, and frames under a software renderer are slow: the
    // battle is paused on a frame that draws both missile trails and exploding fighters,
    // and the frozen frame is the picture.
    const int explosion = g.window->effects->shownEffect(defs.unit(fighterType)->explodegeffect);
    ASSERT_GE(explosion, 0);
    // Whether an instance of a kind lives on to be drawn by the next frame.
    const auto live = [&](const std::function<bool(const EffectInstance &)> &kind) {
        for (int i = 0; i < EffectTable::kSlots; ++i)
            if (const EffectInstance *e = g.window->effects->instance(i); e && e->life >= 1 && !e->ended && kind(*e))
                return true;
        return false;
    };
    bool caught = false;
    for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
        std::vector<int> doomed;
        for (int k = 0; k < 3; ++k)
            doomed.push_back(
                b.createUnit(fighterType, 1, p.x - 7.0f + 7.0f * float(k), p.y + 8.0f, p.z + 2.0f, 180.0f));
        QTest::qWait(50);
        for (int u : doomed)
            if (Unit *unit = b.unit(u))
                unit->durability = -1.0f;
        caught = g.waitFor(
            [&] {
                return live([](const EffectInstance &e) { return e.definition->type == 2; })
                       && live([&](const EffectInstance &e) { return e.effect == explosion; });
            },
            3000);
    }
    ASSERT_TRUE(caught) << "trails and explosions in one frame";
    ASSERT_TRUE(g.world.pause());
    g.world.queueUnits(true);
    const QImage picture = g.window->grabFramebuffer();
    picture.save(testOutput(QStringLiteral("effects")) + "/battle.png", "PNG");
    EXPECT_GT(drawn(2), 0) << "the paused frame draws the trails it froze";
    EXPECT_GT(drawn(3), 20) << "flashes, engines and explosions";
    const int frozen = g.window->effects->count();
    g.window->grabFramebuffer();
    EXPECT_EQ(g.window->effects->count(), frozen) << "nothing ages while paused";
    QTest::mouseRelease(g.window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(g.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);

    // Leaving the battle takes every effect with it.
    ASSERT_TRUE(g.world.endGame());
    EXPECT_EQ(g.window->effects->count(), 0);
}
