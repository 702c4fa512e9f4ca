// Firing: magazines, muzzles in turn, reloads, the muzzle's place and heading through the
// unit's and the turret's turns, recoil; and the default mod's weapons.
#include "CombatFixture.h"

#include "math/Angles.h"
#include "sim/MountFrame.h"
#include "sim/PlugFire.h"

#include <cmath>

using namespace combat;

namespace {

// The indices come in the order of the table. The tests take the first entry as the only bullet,
// or the last as the newest, which holds while bullets fill ascending slots and none is removed in
// between.
std::vector<int> bulletsOf(const Battle &b)
{
    std::vector<int> out;
    b.bullets.forEach([&](int i, const Bullet &) { out.push_back(i); });
    return out;
}

} // namespace

TEST(PlugFire, AMagazineOfOneFiresOnlyTheFirstOfTwoMuzzles)
{
    Fixture f;
    const int gun = f.make(PairGun);
    EXPECT_EQ(f.unit(gun).plugs[0].bullets, 1);
    // The result is the number of bullets fired, here cut from two muzzles to the one round in the
    // magazine.
    EXPECT_EQ(plugFire(f.battle, gun, 0, f.hooks), 1);
    ASSERT_EQ(f.battle.bullets.count(), 1);
    const Bullet &b = f.bullet(bulletsOf(f.battle)[0]);
    EXPECT_FLOAT_EQ(b.x, 99.5f) << "the first muzzle, at x -0.5";
    EXPECT_FLOAT_EQ(b.y, 101.0f);
    EXPECT_EQ(f.unit(gun).plugs[0].bullets, 0);
    EXPECT_FLOAT_EQ(f.unit(gun).plugs[0].reload, 10.0f);
    EXPECT_EQ(f.battle.teams[0].shots, 1);

    // With the reload cleared by hand, only the empty magazine is left to refuse the shot.
    f.unit(gun).plugs[0].reload = 0.0f;
    EXPECT_EQ(plugFire(f.battle, gun, 0, f.hooks), 0) << "the magazine is empty";
    EXPECT_EQ(f.battle.bullets.count(), 1);
}

TEST(PlugFire, ACyclingPlugFiresOneMuzzleAtATimeAndWaitsLongerAfterTheLast)
{
    Fixture f;
    const int gun = f.make(TripleGun);
    PlugInstance &p = f.unit(gun).plugs[0];
    // The muzzles stand at x -1, 0 and 1 from a unit at 100. The fourth shot is back at the first
    // muzzle, and the long wait of 50 follows only the third, which completes the round.
    const float xs[] = {99.0f, 100.0f, 101.0f, 99.0f};
    const float waits[] = {10.0f, 10.0f, 50.0f, 10.0f};
    for (int shot = 0; shot < 4; ++shot) {
        EXPECT_EQ(plugFire(f.battle, gun, 0, f.hooks), 1) << shot;
        const std::vector<int> all = bulletsOf(f.battle);
        // The count also shows that the refused second call of the previous round added no bullet.
        ASSERT_EQ(all.size(), size_t(shot + 1));
        EXPECT_FLOAT_EQ(f.bullet(all.back()).x, xs[shot]) << shot;
        EXPECT_FLOAT_EQ(p.reload, waits[shot]) << shot;
        EXPECT_EQ(plugFire(f.battle, gun, 0, f.hooks), 0) << "still reloading";
        // Stands in for the time passing, so that each round starts ready to fire.
        p.reload = 0.0f;
    }
}

TEST(PlugFire, ShotsLeaveTheMuzzleAlongTheTurretThroughTheUnitsTurns)
{
    // The turret's slot is 2 above the centre of a unit at (100, 100, 0); the muzzle 1 ahead.
    const double s6 = std::sin(6 * kGamePi / 180), c6 = std::cos(6 * kGamePi / 180);
    const double s30 = std::sin(30 * kGamePi / 180), c30 = std::cos(30 * kGamePi / 180);
    struct Case {
        const char *name;
        float yaw, pitch, lean, bank, azimuth, elevation;
        double x, y, z, bulletYaw, bulletPitch;
    };
    // Pitch and lean add up, so 10 and -4 act as 6 degrees. That tilts the slot's 2 upwards back
    // by 2 × sin 6 and carries the muzzle's 1 ahead up by sin 6, giving y = 100 - 0.209 + 0.995 =
    // 100.786 and z = 1.989 + 0.105 = 2.094. In the banked case the slot's 2 upwards becomes 2
    // along x, while the muzzle's 1 ahead keeps its direction.
    const Case cases[] = {
        {"level, ahead", 0, 0, 0, 0, 0, 0, 100, 101, 2, 0, 0},
        {"the unit yawed a quarter left", 90, 0, 0, 0, 0, 0, 99, 100, 2, 90, 0},
        {"the turret turned a quarter left", 0, 0, 0, 0, 90, 0, 99, 100, 2, 90, 0},
        {"the turret turned back", 0, 0, 0, 0, 180, 0, 100, 99, 2, 180, 0},
        {"the barrel raised 30", 0, 0, 0, 0, 0, 30, 100, 100 + c30, 2 + s30, 0, 30},
        {"pitch 10 and lean -4", 0, 10, -4, 0, 0, 0, 100, 100 - 2 * s6 + c6, 2 * c6 + s6, 0, 6},
        {"banked a quarter: up turns to +x", 0, 0, 0, 90, 0, 0, 102, 101, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int gun = f.make(Turret, 100, 100, 0, c.yaw);
        Unit &u = f.unit(gun);
        u.b = c.pitch;
        u.lean = c.lean;
        u.c = c.bank;
        u.plugs[0].azimuth = c.azimuth;
        u.plugs[0].elevation = c.elevation;
        ASSERT_EQ(plugFire(f.battle, gun, 0, f.hooks), 1) << c.name;
        const Bullet &b = f.bullet(bulletsOf(f.battle)[0]);
        EXPECT_NEAR(b.x, c.x, 1e-3) << c.name;
        EXPECT_NEAR(b.y, c.y, 1e-3) << c.name;
        EXPECT_NEAR(b.z, c.z, 1e-3) << c.name;
        // The difference is wrapped because 180 and -180 are the same heading, which the turret
        // turned back may give either way.
        EXPECT_NEAR(wrapAngle(b.yaw - float(c.bulletYaw)), 0.0f, 1e-2) << c.name;
        EXPECT_NEAR(b.pitch, c.bulletPitch, 1e-2) << c.name;
        // The fire effect and the report, at the muzzle.
        ASSERT_EQ(f.recorded.effects.size(), 1u) << c.name;
        EXPECT_EQ(f.recorded.effects[0].effect, 11);
        ASSERT_EQ(f.recorded.sounds.size(), 1u) << c.name;
        EXPECT_EQ(f.recorded.sounds[0].effect, 12);
        EXPECT_NEAR(f.recorded.sounds[0].at.x, c.x, 1e-3) << c.name;
    }
}

TEST(PlugFire, RecoilPushesBackAndTurnsAwayFromTheMuzzle)
{
    // A kick (recoil 1) from a unit of mass 2: X = 0.5. The muzzle stands at (1, 1, 0) from the
    // centre, n = (0.7071, 0.7071, 0), so n · d = 0.7071 either way and w = 1.7071 × 2.5.
    const float w = 1.70711f * 2.5f;
    struct Case {
        const char *name;
        float azimuth;
        float sx, sy, sa;
    };
    // The push runs from the muzzle through the centre, not straight against the barrel: -X × (n ·
    // d) × n = -0.5 × 0.7071 × (0.7071, 0.7071) = (-0.25, -0.25). For the shot backwards n is
    // (0.7071, -0.7071), so only the y part changes sign. The turn is w × X, about 2.13 either
    // way.
    const Case cases[] = {
        // Fired ahead from the right: pushed back, turned to the right (yaw falls).
        {"ahead", 0, -0.25f, -0.25f, -w * 0.5f},
        // Fired backwards from (1, -1, 0): pushed forward, turned to the left.
        {"behind", 180, -0.25f, 0.25f, w * 0.5f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int gun = f.make(KickGun);
        f.unit(gun).plugs[0].azimuth = c.azimuth;
        ASSERT_EQ(plugFire(f.battle, gun, 0, f.hooks), 1) << c.name;
        const Unit &u = f.unit(gun);
        EXPECT_NEAR(u.sx, c.sx, 1e-4) << c.name;
        EXPECT_NEAR(u.sy, c.sy, 1e-4) << c.name;
        EXPECT_NEAR(u.sa, c.sa, 1e-3) << c.name;
        EXPECT_NEAR(u.sb, 0.0f, 1e-6) << c.name << ": level shots do not tilt";
        EXPECT_EQ(u.sz, 0.0f) << c.name;
    }
}

TEST(PlugFire, TheDefaultModsWeaponsFireFromTheirBarrelsAndTheirShotsRunOut)
{
    Fixture f;
    AttributeRepository real(f.log, QStringLiteral(OV_DEFAULT_MOD));
    ASSERT_TRUE(real.readUnits() && real.readPlugs() && real.readBullets() && real.readPilots());
    // From here on the battle reads its definitions from this local repository, which therefore
    // has to outlive every use of the battle below.
    f.battle.definitions = &real;
    f.battle.resizeGrids(4000.0f, 4000.0f);
    int units = 0, plugs = 0;
    for (int type = 0; type < real.unitCount(); ++type) {
        const UnitDefinition &d = *real.unit(type);
        // The units stand 60 apart in rows of 30, so x ends at 200 + 60 × 29 = 1940, well inside
        // the grid of 4000. The heading changes by 37 degrees from type to type, so the muzzles
        // are checked in many directions and not just straight ahead.
        const int u = f.battle.createUnit(type, 0, 200.0f + 60.0f * float(type % 30), 200.0f + 60.0f * float(type / 30),
                                          0.0f, float(37 * type % 360));
        ASSERT_GE(u, 0) << type;
        ++units;
        for (int s = 0; s < d.slotCount; ++s) {
            const PlugInstance &p = f.unit(u).plugs[size_t(s)];
            const PlugDefinition *pd = real.plug(p.plug);
            const BulletDefinition *bd = real.bullet(p.bulletType);
            if (!pd || !bd)
                continue;
            ++plugs;
            // Bullets of the plugs fired earlier are still in the table, as no pass runs in
            // between. Marking the slots in use beforehand lets the check below pick out the new
            // ones.
            std::vector<bool> before(Battle::kBulletSlots, false);
            f.battle.bullets.forEach([&](int i, const Bullet &) { before[size_t(i)] = true; });
            const int fired = plugFire(f.battle, u, s, f.hooks);
            // A cycling plug fires one muzzle for each call, any other plug all of them at once.
            // This also needs a new unit to start with enough rounds and no reload running.
            EXPECT_EQ(fired, pd->cyclemuzzle ? 1 : pd->muzzleCount) << d.name.toStdString() << " slot " << s;
            const MountFrame turret =
                MountFrame::ofSlot(f.unit(u), *d.slotEntries[size_t(s)]).turned(p.azimuth, p.elevation);
            // The smallest cosine allowed between the shot and the barrel, with 1 degree to spare.
            // Jitters of 2 and 1 would allow 4 degrees, so the dot product must be at least about
            // 0.9976.
            const float spread = float(std::cos((bd->jittera + bd->jitterb + 1) * kGamePi / 180));
            int seen = 0;
            f.battle.bullets.forEach([&](int i, const Bullet &b) {
                if (before[size_t(i)])
                    return;
                ++seen;
                EXPECT_EQ(b.definition, p.bulletType);
                EXPECT_EQ(b.source, u);
                // Each muzzle lies on the turret at its own distance from the slot.
                bool onAMuzzle = false;
                // Turning the turret does not change a muzzle's distance from the slot, so
                // comparing lengths is enough, and it does not matter which muzzle fired.
                for (int k = 0; k < pd->muzzleCount; ++k) {
                    const auto &m = pd->muzzles[size_t(k)];
                    const float r = CVec3(m->x, m->y, m->z).length();
                    onAMuzzle |= std::fabs(b.position().minus(turret.origin).length() - r) < 1e-3f;
                }
                EXPECT_TRUE(onAMuzzle) << d.name.toStdString();
                EXPECT_GE(forwardVector(b.yaw, b.pitch).dot(turret.forward()), spread - 1e-4f)
                    << d.name.toStdString() << ": along the barrel, within the jitter";
            });
            // Ties the returned number to the bullets really in the table.
            EXPECT_EQ(seen, fired);
        }
    }
    EXPECT_EQ(units, real.unitCount());
    // Slots without a plug or a bullet are skipped above, so without this lower limit the test
    // could pass having fired almost nothing.
    EXPECT_GT(plugs, 10);
    // Shots are counted by the bullet and not by the call, so plugs with several muzzles push the
    // count above the number of plugs.
    EXPECT_GT(f.battle.teams[0].shots, plugs);

    // Every shot flies, hits or runs out, and the table empties.
    int passes = 0;
    // The limit of 5000 passes makes a bullet that never ends fail the test instead of hanging it.
    for (; passes < 5000 && f.battle.bullets.count() > 0; ++passes)
        f.pass(2.0f);
    EXPECT_EQ(f.battle.bullets.count(), 0) << "after " << passes << " passes";
}
