// Shots in the running world: bullets fly in the tick's bullet pass, hit, pay their team's
// counters and are swept away; a missile homing on the player's unit shows the lock warning.
#include "HeadlessGame.h"

#include "sim/PlugFire.h"

namespace {

// A running duel with the player's flagship out and an enemy of the same type 25 ahead of it.
struct Duel : Game {
    int player = -1, enemy = -1;
    Duel()
    {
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
        // These tests follow single shots: the computer pilots hold their fire.
        b.forEachUnit([&b](int i, const Unit &) { b.units[size_t(i)].ai = false; });
    }
    Unit &unit(int i) { return world->battle.units[size_t(i)]; }
    // A bullet of `type` leaving `from`'s centre straight at `at`, 4 beyond `from`'s body.
    int shoot(int type, int from, int at)
    {
        const Unit &a = unit(from), &t = unit(at);
        const CVec3 d = CVec3(t.x - a.x, t.y - a.y, t.z - a.z).normalized();
        float yaw = 0, pitch = 0;
        headingOfDirection(d, &yaw, &pitch);
        const float clear = repository->unit(a.type)->radius + 4.0f;
        return world->battle.spawnBullet(type, from, at, CVec3(a.x, a.y, a.z).plus(d.scaled(clear)), yaw, pitch,
                                         CVec3());
    }
};

// The default mod's armour-piercing shell and homing missile.
constexpr int kShell = 2;
constexpr int kMissile = 3;

} // namespace

TEST(BattleCombat, AShotFiredInTheWorldFliesHitsPaysItsTeamAndIsSweptAway)
{
    Duel d;
    Battle &b = d.world->battle;
    const float before = d.unit(d.enemy).durability;
    ASSERT_GE(d.shoot(kShell, d.player, d.enemy), 0);
    int ticks = 0;
    while (b.teams[0].hits == 0 && ticks < 40) {
        d.world->tick(14, true);
        ++ticks;
    }
    ASSERT_EQ(b.teams[0].hits, 1) << "after " << ticks << " ticks";
    const float dealt = before - d.unit(d.enemy).durability;
    EXPECT_GT(dealt, 0.0f);
    EXPECT_NEAR(b.teams[0].damageDealt, dealt, 1e-3);
    EXPECT_GT(d.unit(d.player).exp, 0.0f) << "paid for the damage";
    EXPECT_EQ(b.bullets.count(), 1) << "stopped, kept until the next rebuild";
    d.world->tick(14, true);
    EXPECT_EQ(b.bullets.count(), 0);
}

TEST(BattleCombat, AMissileHomingOnThePlayerShowsTheLockWarningWhileItFlies)
{
    Duel d;
    Battle &b = d.world->battle;
    Widget *warning = d.refs().hud.lockwarning;
    ASSERT_NE(warning, nullptr);
    const int missile = d.shoot(kMissile, d.enemy, d.player);
    ASSERT_GE(missile, 0);
    d.world->tick(14, true);
    EXPECT_TRUE(warning->caption.isEmpty()) << "not homing yet";
    bool warned = false;
    for (int t = 0; t < 60 && b.bullets.get(missile) && b.bullets.get(missile)->life > 0.0f; ++t) {
        d.world->tick(14, true);
        warned |= warning->caption == QStringLiteral("/4/[!被锁定!]");
    }
    EXPECT_TRUE(warned);
    EXPECT_LT(d.unit(d.player).durability, d.repository->unit(d.unit(d.player).type)->durability) << "it hit";
    d.world->tick(14, true);
    EXPECT_TRUE(warning->caption.isEmpty()) << "gone with the missile";
}
