// Turret aiming within the slot's arcs and the bullet's reach, aiming with lead, and the own
// targets of multitarget pilots' plugs.
#include "CombatFixture.h"

#include "math/Angles.h"
#include "sim/PlugAim.h"
#include "sim/PlugTarget.h"

#include <cmath>
#include <functional>

using namespace combat;

TEST(PlugAim, TheTurretTurnsTowardsPointsWithinItsArcsAndReach)
{
    // The turret's slot is at (100, 100, 2): arc ±40 around ahead, up 30, down 10, turn rate
    // 0.5; its needles reach 100 steps × 4 + radius 2 = 402.
    const double t20 = std::tan(20 * kGamePi / 180), t15 = std::tan(15 * kGamePi / 180);
    const float left = float(std::atan(10.0 / 20.0) * 180 / kGamePi);
    struct Case {
        const char *name;
        CVec3 point;
        std::function<void(Fixture &, int)> setUp;
        bool rangeCheck;
        bool onAim;
        float azimuth, elevation;
    };
    const auto none = [](Fixture &, int) {};
    const Case cases[] = {
        {"ahead and to the left", {90, 120, 2}, none, true, true, 0.5f * left, 0},
        {"60 degrees to the left", {100 - 20 * 0.866f, 100 + 20 * 0.5f, 2}, none, true, false, 0, 0},
        {"behind", {100, 80, 2}, none, true, false, 0, 0},
        {"20 up", {100, 110, float(2 + 10 * t20)}, none, true, true, 0, 10},
        {"45 up", {100, 110, 12}, none, true, false, 0, 0},
        {"15 down", {100, 110, float(2 - 10 * t15)}, none, true, false, 0, 0},
        {"out of reach with a target",
         {100, 600, 2},
         [](Fixture &f, int u) { f.unit(u).target = f.make(Target, 100, 300, 0, 0, 2); },
         true,
         false,
         0,
         0},
        {"out of reach without a target", {100, 600, 2}, none, true, true, 0, 0},
        {"out of reach unchecked",
         {100, 600, 2},
         [](Fixture &f, int u) { f.unit(u).target = f.make(Target, 100, 300, 0, 0, 2); },
         false,
         true,
         0,
         0},
        {"off screen for the player",
         {90, 120, 2},
         [](Fixture &f, int u) {
             f.unit(u).ai = false;
             f.hooks.onScreen = [](const CVec3 &) { return false; };
         },
         true,
         false,
         0,
         0},
        {"off screen for the computer",
         {90, 120, 2},
         [](Fixture &f, int) { f.hooks.onScreen = [](const CVec3 &) { return false; }; },
         true,
         true,
         0.5f * left,
         0},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int u = f.make(Turret);
        c.setUp(f, u);
        EXPECT_EQ(plugAim(f.battle, u, 0, c.point, c.rangeCheck, f.hooks), c.onAim) << c.name;
        EXPECT_NEAR(f.unit(u).plugs[0].azimuth, c.azimuth, 1e-3) << c.name;
        EXPECT_NEAR(f.unit(u).plugs[0].elevation, c.elevation, 1e-3) << c.name;
    }

    // A slot that does not adjust is on aim without turning; turning goes the shorter way.
    Fixture f;
    const int fixed = f.make(Fixed);
    EXPECT_TRUE(plugAim(f.battle, fixed, 0, {90, 120, 0}, true, f.hooks));
    EXPECT_EQ(f.unit(fixed).plugs[0].azimuth, 0.0f);
    // A slot with the whole circle: from 179 towards -170 goes through 180 (turn rate 0.1).
    const int wide = f.make(PairGun, 300, 300);
    f.unit(wide).plugs[0].azimuth = 179.0f;
    const double h = -170 * kGamePi / 180;
    const CVec3 at(float(300 - 10 * std::sin(h)), float(300 + 10 * std::cos(h)), 0);
    EXPECT_TRUE(plugAim(f.battle, wide, 0, at, false, f.hooks));
    EXPECT_NEAR(f.unit(wide).plugs[0].azimuth, 179.0f + 0.1f * 11.0f - 360.0f, 1e-2) << "through 180, wrapped";
}

TEST(PlugAim, LeadAimsWhereTheTargetWillBe)
{
    Fixture f;
    const int gun = f.make(Turret);
    // 40 from the slot, flying along -x at 1 a step: the needle (4 a step) needs 10 steps.
    const int target = f.make(Target, 100, 140, 2, 90, 2);
    f.unit(target).speed = 1.0f;
    const CVec3 lead = leadPoint(f.battle, gun, 0, target);
    EXPECT_NEAR(lead.x, 90.0f, 1e-3);
    EXPECT_NEAR(lead.y, 140.0f, 1e-3);
    EXPECT_NEAR(lead.z, 2.0f, 1e-3);
    EXPECT_TRUE(plugAimLead(f.battle, gun, 0, target, f.hooks));
    EXPECT_GT(f.unit(gun).plugs[0].azimuth, 0.0f) << "turning left, towards -x";

    f.unit(target).z = 100.0f;
    f.unit(target).speed = 0.0f;
    EXPECT_FLOAT_EQ(leadPoint(f.battle, gun, 0, target).z, 30.0f) << "the height is kept within -30 … 30";
    f.battle.removeUnit(target);
    EXPECT_FALSE(plugAimLead(f.battle, gun, 0, target, f.hooks));
}

TEST(PlugTarget, TheBestScoredEnemyTheTeamSeesAndThePlugCanAimAtBecomesItsOwnTarget)
{
    Fixture f;
    // Team 1 is team 0's ally, team 2 the enemy. The turret (class 2) reaches 200.
    f.battle.teams[0].alliance = 0;
    f.battle.teams[1].alliance = 0;
    const int gun = f.make(Turret);
    const auto seen = [&](int u, int grade) {
        f.unit(u).sight[0] = grade;
        return u;
    };
    seen(f.make(Turret, 100, 105, 2, 0, 1), 3); // an ally, nearest
    seen(f.make(Dummy, 100, 107, 2, 0, 2), 3);  // a dummy
    seen(f.make(Turret, 100, 90, 2, 0, 2), 3);  // behind the turret's arc
    seen(f.make(Turret, 100, 110, 2, 0, 2), 0); // unseen
    const int docked = seen(f.make(Turret, 100, 112, 2, 0, 2), 3);
    f.unit(docked).dockedIn = gun;
    const int faint = seen(f.make(Turret, 100, 130, 2, 0, 2), 1); // a radar contact: score 30
    const int far = seen(f.make(Target, 100, 160, 2, 0, 2), 3);   // class 0: score 3 × 60
    const int near = seen(f.make(Turret, 105, 170, 2, 0, 2), 3);  // class 2: score about 70
    seen(f.make(Turret, 100, 330, 2, 0, 2), 3);                   // beyond 200
    f.pass();

    EXPECT_EQ(plugTarget(f.battle, gun, 0, f.hooks), faint);
    EXPECT_EQ(f.unit(gun).plugs[0].ownTarget, faint);
    f.battle.removeUnit(faint);
    f.pass();
    EXPECT_EQ(plugTarget(f.battle, gun, 0, f.hooks), near);
    f.battle.removeUnit(near);
    f.pass();
    EXPECT_EQ(plugTarget(f.battle, gun, 0, f.hooks), far);
    f.battle.removeUnit(far);
    f.pass();
    EXPECT_EQ(plugTarget(f.battle, gun, 0, f.hooks), -1);
    EXPECT_EQ(f.unit(gun).plugs[0].ownTarget, far) << "kept when nothing is found";
}
