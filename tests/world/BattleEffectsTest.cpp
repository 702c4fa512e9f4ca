// The battle's graphic effects in the running world: explosions, hits and promotions spawn
// theirs, units, turrets and bullets carry the effects of their marker points while they are
// seen, a removed bullet's effects end, and leaving the battle empties the table.
#include "HeadlessGame.h"

#include "script/ScriptHost.h"
#include "sim/PlugFire.h"

namespace {

// A running duel with an effect table in the window: the player's flagship and an enemy of
// the same type 25 ahead of it, neither firing on its own.
struct EffectDuel : Game {
    Random effectRandom{9};
    EffectTable table{effectRandom};
    int player = -1, enemy = -1;
    EffectDuel()
    {
        window.effects = &table;
        choose("duel");
        setRows({true, true, false, false});
        EXPECT_TRUE(startSkirmish());
        world->choosePilot(0);
        Battle &b = world->battle;
        player = b.playerUnit;
        const Unit &p = b.units[size_t(player)];
        const CVec3 ahead = forwardVector(p.a, 0.0f).scaled(25.0f);
        enemy = b.createUnit(p.type, 1, p.x + ahead.x, p.y + ahead.y, p.z, p.a);
        EXPECT_GE(enemy, 0);
        b.forEachUnit([&b](int i, const Unit &) { b.units[size_t(i)].ai = false; });
    }
    // The world goes before the table it reaches.
    ~EffectDuel() { world.reset(); }
    Unit &unit(int i) { return world->battle.units[size_t(i)]; }
    // The slots showing effect n (after the level replacement).
    std::vector<int> showing(int n) const
    {
        std::vector<int> found;
        const int shown = table.shownEffect(n);
        for (int i = 0; i < EffectTable::kSlots; ++i)
            if (const EffectInstance *e = table.instance(i); e && e->effect == shown)
                found.push_back(i);
        return found;
    }
};

constexpr int kShell = 2; // the default mod's armour-piercing shell

} // namespace

TEST(BattleEffects, AUnitThatIsDestroyedExplodesWhereItWas)
{
    EffectDuel d;
    const Unit &e = d.unit(d.enemy);
    const UnitDefinition *def = d.repository->unit(e.type);
    ASSERT_GE(def->explodegeffect, 0);
    const CVec3 at(e.x, e.y, e.z);
    d.unit(d.enemy).durability = -1.0f;
    d.world->tick(14, true);
    EXPECT_EQ(d.world->battle.unit(d.enemy), nullptr);
    const auto found = d.showing(def->explodegeffect);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_LT(d.table.instance(found[0])->start.minus(at).length(), 1e-3f);
    // Its begin-with came along.
    const int beginwith = d.repository->graphicEffect(d.table.shownEffect(def->explodegeffect))->beginwith;
    if (beginwith >= 0) {
        EXPECT_EQ(d.showing(beginwith).size(), 1u);
    }
}

TEST(BattleEffects, AHitShowsTheBulletsAndTheTargetsEffects)
{
    EffectDuel d;
    Battle &b = d.world->battle;
    const Unit &a = d.unit(d.player), &t = d.unit(d.enemy);
    const CVec3 dir = CVec3(t.x - a.x, t.y - a.y, t.z - a.z).normalized();
    float yaw = 0, pitch = 0;
    headingOfDirection(dir, &yaw, &pitch);
    const float clear = d.repository->unit(a.type)->radius + 4.0f;
    ASSERT_GE(
        b.spawnBullet(kShell, d.player, d.enemy, CVec3(a.x, a.y, a.z).plus(dir.scaled(clear)), yaw, pitch, CVec3()), 0);
    for (int ticks = 0; b.teams[0].hits == 0 && ticks < 40; ++ticks)
        d.world->tick(14, true);
    ASSERT_EQ(b.teams[0].hits, 1);
    EXPECT_EQ(d.showing(d.repository->bullet(kShell)->bingogeffect).size(), 1u);
    EXPECT_EQ(d.showing(d.repository->unit(t.type)->resistgeffect).size(), 1u);
}

TEST(BattleEffects, SeenUnitsTurretsAndBulletsCarryTheirMarkerEffects)
{
    EffectDuel d;
    // Every model carries a stream of sprites (0) and a kept sprite (8) on two marker points.
    d.window.markers = {{0, CVec3(0, -1, 0), CVec3(0, -1, 1)}, {8, CVec3(0, 1, 0), CVec3(0, 1, 1)}};
    Unit &enemy = d.unit(d.enemy);
    // The enemy keeps flying forward: its forward motion's marker points carry the effects.
    const auto tick = [&] {
        enemy.speed = 0.2f;
        d.world->tick(14, true);
    };
    tick();
    tick();
    ASSERT_GE(enemy.motion, 0) << "moving forward";
    ASSERT_EQ(enemy.sight[0], 3) << "in plain sight";
    const int kept = enemy.effects[1];
    ASSERT_GE(enemy.effects[0], 0);
    ASSERT_GE(kept, 0);
    EXPECT_EQ(d.table.instance(kept)->effect, 8);
    EXPECT_EQ(enemy.effects[2], -1) << "one reference per marker point";
    tick();
    EXPECT_EQ(enemy.effects[1], kept) << "the kept effect is refreshed, not renewed";
    EXPECT_NEAR(d.table.instance(kept)->start.minus(CVec3(enemy.x, enemy.y, enemy.z)).length(), 1.0f, 1e-3f);

    // A turret that fires shows its effects; one that does not, none.
    int mounted = -1;
    for (int s = 0; s < Unit::kPlugSlots && mounted < 0; ++s)
        if (enemy.plugs[size_t(s)].mounted() && d.repository->unit(enemy.type)->slotEntries[size_t(s)]->show)
            mounted = s;
    ASSERT_GE(mounted, 0);
    EXPECT_EQ(enemy.plugs[size_t(mounted)].effects[0], -1);
    enemy.plugs[size_t(mounted)].reload = 0.0f;
    ASSERT_GT(plugFire(d.world->battle, d.enemy, mounted, d.world->combatHooks), 0);
    tick();
    EXPECT_GE(enemy.plugs[size_t(mounted)].effects[0], 0);

    // The shots of that turret carry theirs while they fly; a removed shot's stream ends.
    int shot = -1;
    d.world->battle.bullets.forEach([&](int i, const Bullet &b) {
        if (b.source == d.enemy)
            shot = i;
    });
    ASSERT_GE(shot, 0);
    const auto refs = d.world->effectOwners.bullets[size_t(shot)];
    ASSERT_GE(refs[0], 0);
    d.world->battle.bullets.get(shot)->life = 0.0f;
    tick();
    EXPECT_EQ(d.world->effectOwners.bullets[size_t(shot)][0], -1);
    EXPECT_EQ(d.table.instance(refs[0])->life, -1) << "ends at the next frame";

    // Out of sight, the enemy's references are dropped and it carries nothing new.
    enemy.x += 5000.0f;
    const int before = d.table.count();
    tick();
    EXPECT_EQ(enemy.sight[0], 0);
    EXPECT_EQ(enemy.effects[0], -1);
    EXPECT_EQ(enemy.plugs[size_t(mounted)].effects[0], -1);
    EXPECT_LE(d.table.count(), before + 2) << "only the player's own unit adds effects";
}

TEST(BattleEffects, ScriptsPromotionsAndBrokenAsteroidsSpawnTheirsAndLeavingTheBattleClearsThem)
{
    EffectDuel d;
    ASSERT_TRUE(d.world->skillScript);
    ASSERT_TRUE(d.world->skillScript->hooks.spawnEffect);
    d.world->skillScript->hooks.spawnEffect(3, CVec3(1, 2, 3), CVec3(0, 0, 1));
    ASSERT_EQ(d.showing(3).size(), 1u);
    EXPECT_EQ(d.table.instance(d.showing(3)[0])->start.y, 2.0f);

    // A promotion shows its pilot's effect where the unit is.
    d.world->commanderHooks.effect(24, CVec3(4, 5, 6));
    ASSERT_EQ(d.showing(24).size(), 1u);
    EXPECT_EQ(d.table.instance(d.showing(24)[0])->start.z, 6.0f);

    // A broken asteroid shows its model's explosion.
    d.window.explosionEffect = 22;
    Asteroid rock;
    rock.x = 30.0f;
    rock.model = 4;
    d.world->motionHooks.asteroidDestroyed(rock);
    ASSERT_EQ(d.showing(22).size(), 1u);
    EXPECT_EQ(d.table.instance(d.showing(22)[0])->start.x, 30.0f);

    ASSERT_TRUE(d.world->endGame());
    EXPECT_EQ(d.table.count(), 0);
}
