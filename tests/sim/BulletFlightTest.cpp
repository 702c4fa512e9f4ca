// Bullet flight: speed, inertia, homing after the guide distance and ageing.
#include "CombatFixture.h"

#include "math/Angles.h"
#include "sim/BulletFlight.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

using namespace combat;

TEST(BulletFlight, AGuidedBulletNeitherHomesNorAgesBeforeItsGuideDistance)
{
    Fixture f;
    // A seeker (2 a step, homing after 50) fired along +y at a target off to the side.
    const int target = f.make(Target, 200, 100, 0, 0, 2);
    const int b = f.shoot(Seeker, -1, 100, 100, 0, 0, 0, target);
    ASSERT_GE(b, 0);
    Bullet &s = f.bullet(b);
    const float life = s.life;
    for (int step = 1; step <= 25; ++step) {
        bulletStep(f.battle, b, 1.0f, f.hooks);
        EXPECT_FALSE(s.homing) << step;
        EXPECT_EQ(s.life, life) << step;
        EXPECT_EQ(s.yaw, 0.0f) << "straight on until it homes";
    }
    EXPECT_FLOAT_EQ(s.travelled, 50.0f);
    EXPECT_TRUE(f.recorded.effects.empty());

    bulletStep(f.battle, b, 1.0f, f.hooks);
    EXPECT_TRUE(s.homing) << "past 50";
    EXPECT_FLOAT_EQ(s.life, life - 1.0f) << "it ages from the step it starts homing";
    EXPECT_EQ(s.yaw, 0.0f) << "it turns from the next step";
    bulletStep(f.battle, b, 1.0f, f.hooks);
    EXPECT_LT(s.yaw, 0.0f) << "turning right, towards +x";
    EXPECT_FLOAT_EQ(s.life, life - 2.0f);
}

TEST(BulletFlight, AHomingBulletTurnsToItsTargetAndFliesOnStraightWhenItIsGone)
{
    Fixture f;
    const int target = f.make(Target, 150, 100, 0, 0, 2);
    const int b = f.shoot(Seeker, -1, 100, 100, 0, 0, 0, target);
    Bullet &s = f.bullet(b);
    s.homing = true;
    // With guide 0.5 each step halves the angle to the target.
    bulletStep(f.battle, b, 1.0f, f.hooks);
    const CVec3 to = CVec3(150, 100, 0).minus(s.position()).normalized();
    EXPECT_GT(forwardVector(s.yaw, s.pitch).dot(to), 0.6f) << "half way round at once";
    EXPECT_FLOAT_EQ(s.speed, 2.0f) << "at top speed already";

    f.battle.removeUnit(target);
    EXPECT_EQ(s.target, -1) << "a vanished target is forgotten at once";
    const float yaw = s.yaw;
    const CVec3 before = s.position();
    bulletStep(f.battle, b, 2.0f, f.hooks);
    EXPECT_EQ(s.yaw, yaw);
    EXPECT_NEAR(s.position().minus(before).length(), 4.0f, 1e-4);

    // A new unit in the freed slot is not chased.
    const int newcomer = f.make(Target, 100, 50, 0, 0, 2);
    EXPECT_EQ(newcomer, target);
    bulletStep(f.battle, b, 1.0f, f.hooks);
    EXPECT_EQ(s.yaw, yaw);
}

TEST(BulletFlight, ATurningBulletFliesAlongTheDirectionItTurnedToAndItsAnglesShowIt)
{
    Fixture f;
    // A seeker homing on a target it keeps passing: it turns every step, for a long time.
    const int target = f.make(Target, 130, 110, 5, 0, 2);
    const int b = f.shoot(Seeker, -1, 100, 100, 0, 0, 0, target);
    Bullet &s = f.bullet(b);
    s.homing = true;
    for (int step = 0; step < 400; ++step) {
        const CVec3 before = s.position();
        bulletStep(f.battle, b, 1.0f, f.hooks);
        const CVec3 heading = s.heading();
        // It moved by exactly its heading times its speed, and the heading is still of unit
        // length however often it turned.
        ASSERT_EQ(s.x, before.x + heading.x * 2.0f) << step;
        ASSERT_EQ(s.y, before.y + heading.y * 2.0f) << step;
        ASSERT_EQ(s.z, before.z + heading.z * 2.0f) << step;
        ASSERT_NEAR(heading.length(), 1.0f, 1e-6f) << step;
        // What the renderer draws from the angles points the same way.
        ASSERT_GT(forwardVector(s.yaw, s.pitch).dot(heading), 1.0f - 1e-6f) << step;
    }
    EXPECT_LT(s.position().minus(CVec3(130, 110, 5)).length(), 20.0f) << "still round its target";

    // Angles set from outside (a script's) take over, and a copy flies the same way.
    s.yaw = 90.0f;
    s.pitch = -10.0f;
    const Bullet copy = s;
    for (const Bullet *one : {static_cast<const Bullet *>(&s), &copy}) {
        const CVec3 h = one->heading(), w = forwardVector(90.0f, -10.0f);
        EXPECT_TRUE(h.x == w.x && h.y == w.y && h.z == w.z);
    }
}

TEST(BulletFlight, ATurnedBulletsAnglesAreItsDirectionsToATenThousandthOfADegree)
{
    // The angles a turning bullet shows are worked out in single precision; against the
    // exact angles (in double precision) of directions in every quadrant and at the poles.
    for (int yaw = -180; yaw < 540; yaw += 7)
        for (int pitch = -90; pitch <= 90; pitch += 3) {
            const CVec3 d = forwardVector(float(yaw) + 0.37f, float(pitch));
            const double x = d.x, y = d.y, z = d.z;
            const double exactPitch = radiansToDegrees(std::atan2(z, std::hypot(x, y)));
            const double exactYaw = radiansToDegrees(std::atan(-x / y)) + (y < 0.0 ? 180.0 : 0.0);
            float shownYaw = 0, shownPitch = 0;
            anglesOfDirection(d, &shownYaw, &shownPitch);
            ASSERT_NEAR(shownPitch, exactPitch, 1e-4) << yaw << " " << pitch;
            // Straight up or down the yaw is whatever is left of the rounding.
            if (std::abs(pitch) < 90) {
                ASSERT_NEAR(shownYaw, exactYaw, 1e-4) << yaw << " " << pitch;
            }
        }
    // The rule's own cases: along ±x (y = 0), straight up and down, and no direction at all.
    struct Case {
        CVec3 d;
        float yaw, pitch;
    };
    for (const Case &c :
         {Case{{-1, 0, 0}, 90, 0}, Case{{1, 0, 0}, 270, 0}, Case{{0, 1, 0}, 0, 0}, Case{{0, -1, 0}, 180, 0},
          Case{{0, 0, 1}, 270, 90}, Case{{0, 0, -1}, 270, -90}, Case{{0, 0, 0}, 270, 0}}) {
        float yaw = 0, pitch = 0;
        anglesOfDirection(c.d, &yaw, &pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-4f) << c.d.x << " " << c.d.y << " " << c.d.z;
        EXPECT_NEAR(pitch, c.pitch, 1e-3f) << c.d.x << " " << c.d.y << " " << c.d.z;
    }
}

TEST(BulletFlight, InertiaCarriesTheFiringUnitsVelocityAndSpeedStopsAtTheTop)
{
    Fixture f;
    const int b = f.battle.spawnBullet(Drift, -1, -1, CVec3(100, 100, 0), 0, 0, CVec3(0.5f, 0, 0));
    Bullet &n = f.bullet(b);
    bulletStep(f.battle, b, 2.0f, f.hooks);
    EXPECT_FLOAT_EQ(n.speed, 4.0f) << "1 + 2 × 2 is above the top speed of 4";
    EXPECT_NEAR(n.x, 101.0f, 1e-4) << "carried 0.5 a step";
    EXPECT_NEAR(n.y, 108.0f, 1e-4) << "4 a step along yaw 0";
    EXPECT_NEAR(n.travelled, 9.0f, 1e-4);
    EXPECT_FLOAT_EQ(n.life, 98.0f);
}

TEST(BulletFlight, TheWanderingDirectionsFromTheTableAreTheWorkedOutOnesBitForBit)
{
    // Random turns draw two whole degrees 0 … 359; the table must give what the sines and
    // cosines give, or the same seed would wander elsewhere.
    const auto bits = [](const CVec3 &v) {
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                            std::bit_cast<std::uint32_t>(v.z)};
    };
    int differing = 0;
    for (int yaw = 0; yaw < 360; ++yaw)
        for (int pitch = 0; pitch < 360; ++pitch)
            differing += bits(forwardVectorOfWholeDegrees(yaw, pitch)) != bits(forwardVector(float(yaw), float(pitch)));
    EXPECT_EQ(differing, 0);
    // Beyond the table the vector is worked out.
    for (const auto &[yaw, pitch] : {std::pair{-90, 0}, std::pair{360, 45}, std::pair{30, 720}})
        EXPECT_EQ(bits(forwardVectorOfWholeDegrees(yaw, pitch)), bits(forwardVector(float(yaw), float(pitch))))
            << yaw << " " << pitch;
}
