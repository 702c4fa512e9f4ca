// One physics step of a unit: constants, impulses, the control bits, inertia, the height band,
// the animation and weariness.
#include "MotionFixture.h"

#include "math/Angles.h"
#include "sim/MotionConstants.h"
#include "sim/UnitImpulses.h"
#include "sim/UnitMotion.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace motion;

namespace {

// Milliseconds of one simulation step at the normal time divisor: dt = 1.
constexpr float kStep = 7.0f;

// Control bits set by the caller reach the first of several steps only, because each step ends by
// clearing them. A test that holds a key down therefore sets the bit again before every single
// call, while one that wants a key tapped and released can pass a larger count.
void step(Fixture &f, int index, int steps = 1, float elapsed = kStep)
{
    for (int s = 0; s < steps; ++s)
        unitMotionStep(f.battle, index, elapsed, f.hooks);
}

// True while any of the eight control bits is still set. Tests call it after a step to prove that
// the step used up its input, so a new control bit has to be added here as well.
bool anyControl(const Unit &u)
{
    return u.lt || u.rt || u.up || u.dn || u.fd || u.bk || u.sl || u.sr;
}

} // namespace

// Checks the sum of definition and pilot adder field by field, then that a flying unit really uses
// the sum.
TEST(UnitMotion, EveryConstantIsTheDefinitionsValuePlusItsOwnPilotAdder)
{
    Fixture f;
    const UnitDefinition &d = f.definition(Flyer);
    const MotionConstants k = motionConstants(d, f.repository->pilot(0));
    // The adders all differ, from 0.01 up to 150, so a constant that picked up its neighbour's
    // adder would miss its expected sum. Keep them distinct when adding a row.
    const struct {
        const char *name;
        float got, want;
    } cases[] = {
        {"maxspeed", k.maxSpeed, 0.2f + 0.01f},
        {"maxbackspeed", k.maxBackSpeed, 0.05f + 0.02f},
        {"maxstrafespeed", k.maxStrafeSpeed, 0.075f + 0.03f},
        {"maxturnspeed", k.maxTurnSpeed, 0.5f + 0.04f},
        {"acceleration", k.acceleration, 0.002f + 0.05f},
        {"strafeacceleration", k.strafeAcceleration, 0.001f + 0.06f},
        {"turnacceleration", k.turnAcceleration, 0.01f + 0.07f},
        {"maxliftspeed", k.liftSpeed, 0.02f + 0.08f},
        {"maxliftangle", k.liftAngle, 30.0f + 9.0f},
        {"maxdraft", k.maxDraft, 1.5f + 0.1f},
        {"draftrestorer", k.draftRestorer, 0.01f + 0.11f},
        {"maxroll", k.maxRoll, 0.12f + 0.12f},
        {"rollrestorer", k.rollRestorer, 0.0008f + 0.13f},
        {"maxturbo", k.maxTurbo, 0.2f + 0.14f},
        {"strength", k.strength, 1000.0f + 150.0f},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(motionConstants(d, nullptr).maxSpeed, 0.2f) << "without a pilot the definition stands alone";

    // The step flies with them: the pilot's unit tops out at its own top speed.
    const int i = f.make(Flyer);
    f.unit(i).pilot = 0;
    // Ten steps are more than enough: with the pilot the acceleration is 0.052, so four steps give
    // 0.208 and the fifth is cut to 0.21. The bit is set inside the loop because each step clears
    // it.
    for (int s = 0; s < 10; ++s) {
        f.unit(i).fd = true;
        step(f, i);
    }
    EXPECT_FLOAT_EQ(f.unit(i).speed, 0.21f);
}

// A start is judged twice: by the returned bool and by the field the impulse writes. A refused
// impulse must leave that field exactly as it was, including a value left there by an impulse
// already running.
TEST(UnitMotion, ImpulsesStartOnlyWhenRestedIdleAndStrongEnough)
{
    struct Case {
        const char *name;
        int type;
        Impulse impulse;
        std::function<void(Unit &)> before;
        bool accepted;
        // A pointer to member, so each row names the one field its impulse writes and a single
        // loop can read it back from the unit.
        float Unit::*field;
        float after;
    };
    const auto nothing = [](Unit &) {};
    const std::vector<Case> cases = {
        {"quick turn left", Flyer, Impulse::QuickTurnLeft, nothing, true, &Unit::draft, 1.5f},
        {"quick turn right", Flyer, Impulse::QuickTurnRight, nothing, true, &Unit::draft, -1.5f},
        {"dodge left", Flyer, Impulse::DodgeLeft, nothing, true, &Unit::roll, -0.12f},
        {"dodge right", Flyer, Impulse::DodgeRight, nothing, true, &Unit::roll, 0.12f},
        {"boost at a standstill", Flyer, Impulse::Boost, nothing, true, &Unit::turbo, 0.2f},
        {"boost while reversing", Flyer, Impulse::Boost, [](Unit &u) { u.speed = -0.01f; }, false, &Unit::turbo, 0.0f},
        {"quick turn at exactly the limit", Flyer, Impulse::QuickTurnLeft, [](Unit &u) { u.weariness = 1000.0f; }, true,
         &Unit::draft, 1.5f},
        {"quick turn right while a left one runs", Flyer, Impulse::QuickTurnRight, [](Unit &u) { u.draft = 0.3f; },
         false, &Unit::draft, 0.3f},
        {"dodge left while a right one runs", Flyer, Impulse::DodgeLeft, [](Unit &u) { u.roll = 0.05f; }, false,
         &Unit::roll, 0.05f},
        {"boost while boosting", Flyer, Impulse::Boost, [](Unit &u) { u.turbo = 0.1f; }, false, &Unit::turbo, 0.1f},
        {"drift while drifting", Flyer, Impulse::Drift,
         [](Unit &u) {
             // Damping switched off is what marks a drift as running. The glide of 3 is a marker:
             // a second drift would overwrite it with the driven velocity, which is 0 here.
             u.damping = false;
             u.sx = 3.0f;
         },
         false, &Unit::sx, 3.0f},
        {"quick turn without strength", Rigid, Impulse::QuickTurnLeft, nothing, false, &Unit::draft, 0.0f},
        {"dodge without strength", Rigid, Impulse::DodgeRight, nothing, false, &Unit::roll, 0.0f},
        {"boost without strength", Rigid, Impulse::Boost, nothing, false, &Unit::turbo, 0.0f},
    };
    for (const Case &c : cases) {
        Fixture f;
        Unit &u = f.unit(f.make(c.type));
        c.before(u);
        // For the rows without strength the field is expected to be 0 whether or not the impulse
        // was refused because of it, so the return value carries the proof there.
        EXPECT_EQ(startImpulse(f.battle, u, c.impulse), c.accepted) << c.name;
        EXPECT_FLOAT_EQ(u.*c.field, c.after) << c.name;
    }

    // Exhausted, nothing starts.
    for (Impulse impulse : {Impulse::QuickTurnLeft, Impulse::QuickTurnRight, Impulse::DodgeLeft, Impulse::DodgeRight,
                            Impulse::Boost, Impulse::Drift}) {
        Fixture f;
        Unit &u = f.unit(f.make(Flyer));
        // Half a point above the strength of 1000, where exactly 1000 is still accepted in the
        // table above. The forward speed rules out reversing as the reason for the refused boost
        // and gives a wrongly started drift a velocity to carry.
        u.weariness = 1000.5f;
        u.speed = 0.1f;
        EXPECT_FALSE(startImpulse(f.battle, u, impulse)) << int(impulse);
        EXPECT_EQ(u.draft, 0.0f);
        EXPECT_EQ(u.roll, 0.0f);
        EXPECT_EQ(u.turbo, 0.0f);
        EXPECT_TRUE(u.damping);
    }
}

// Starting a drift turns the driven motion into inertia: speed plus turbo and the strafe speed
// become sx and sy, turn rate plus quick turn become sa. The following step must then leave the
// glide alone.
TEST(UnitMotion, ADriftCarriesOnWithTheDrivenVelocityWhileDampingIsOff)
{
    Fixture f;
    const int i = f.make(Flyer, 100, 100, 0, 90);
    Unit &u = f.unit(i);
    // Each sum has two unequal parts, so a forgotten one shows: 0.15 + 0.05 gives the 0.2 forward,
    // and 0.1 + 0.4 gives the spin of 0.5, which is just the top turn rate.
    u.speed = 0.15f;
    u.turbo = 0.05f;
    u.strafespeed = 0.05f;
    u.turnspeed = 0.1f;
    u.draft = 0.4f;
    ASSERT_TRUE(startImpulse(f.battle, u, Impulse::Drift));
    // Facing −x, driving 0.2 forward and 0.05 to the right (+y).
    EXPECT_NEAR(u.sx, -0.2f, 1e-5);
    EXPECT_NEAR(u.sy, 0.05f, 1e-5);
    EXPECT_EQ(u.sz, 0.0f);
    EXPECT_FLOAT_EQ(u.sa, 0.5f);
    EXPECT_FALSE(u.damping);
    // Copied after the start and compared exactly, since a single damping step would already take
    // one percent off.
    const float sx = u.sx, sy = u.sy;
    step(f, i);
    EXPECT_EQ(u.sx, sx) << "no damping while drifting";
    EXPECT_EQ(u.sy, sy);
    EXPECT_FALSE(u.damping);
}

// Inertia moves the unit with the speed it had at the start of the step and fades afterwards: sx =
// 1 moves x by a full 1.0 and only then becomes 0.99. While drifting sx and sa keep their values,
// but sz still fades to 0.495.
TEST(UnitMotion, InertiaMovesAndFadesUnlessTheUnitIsAnAnchor)
{
    struct Case {
        const char *name;
        int type;
        bool damping;
        float sa;
        float elapsed;
        // Expected values after the step; sa2 is the spin left over from sa. With twice the
        // elapsed time the position moves by 2 × 1.0 and the fading is 0.99² = 0.9801. A spin of
        // 2.0 is first cut to 0.5, turns the unit by that much and then fades to 0.495.
        float x, a, sx, sa2, sz;
    };
    const Case cases[] = {
        {"damped", Flyer, true, 0.2f, kStep, 101.0f, 0.2f, 0.99f, 0.198f, 0.495f},
        {"two steps at once", Flyer, true, 0.2f, 2 * kStep, 102.0f, 0.4f, 0.9801f, 0.19602f, 0.49005f},
        {"drifting keeps its glide and spin", Flyer, false, 0.2f, kStep, 101.0f, 0.2f, 1.0f, 0.2f, 0.495f},
        {"spin clamped to maxturnspeed", Flyer, true, 2.0f, kStep, 101.0f, 0.5f, 0.99f, 0.495f, 0.495f},
        {"an anchor ignores it all", Anchor, true, 0.2f, kStep, 100.0f, 0.0f, 1.0f, 0.2f, 0.5f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(c.type);
        Unit &u = f.unit(i);
        u.damping = c.damping;
        u.sx = 1.0f;
        u.sz = 0.5f;
        u.sa = c.sa;
        // One call with a longer time, not two calls: two single steps would reach x = 101.99,
        // because the second would move with the faded speed.
        step(f, i, 1, c.elapsed);
        EXPECT_FLOAT_EQ(u.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(u.a, c.a) << c.name;
        EXPECT_FLOAT_EQ(u.sx, c.sx) << c.name;
        EXPECT_FLOAT_EQ(u.sa, c.sa2) << c.name;
        EXPECT_FLOAT_EQ(u.sz, c.sz) << c.name;
    }
}

// Each row sets the bits and a starting speed, makes one step of dt = 1 and reads one speed back.
// Side and forward speed change by a fixed amount, whereas the change in turn rate depends on the
// rate already reached.
TEST(UnitMotion, ControlBitsDriveTurnSideAndForwardSpeed)
{
    struct Case {
        const char *name;
        std::function<void(Unit &)> set;
        float Unit::*field;
        float want;
    };
    const std::vector<Case> cases = {
        // Turn rate: top 0.5, acceleration 0.01.
        {"A alone from rest", [](Unit &u) { u.lt = true; }, &Unit::turnspeed, 0.01f},
        {"D alone from rest", [](Unit &u) { u.rt = true; }, &Unit::turnspeed, -0.01f},
        {"A while turning left at half rate",
         [](Unit &u) {
             // At half of the top rate only half of the acceleration is left: 0.01 × (1 − 0.25 /
             // 0.5) = 0.005, hence 0.255.
             u.lt = true;
             u.turnspeed = 0.25f;
         },
         &Unit::turnspeed, 0.255f},
        {"A against a full right turn brakes hard",
         [](Unit &u) {
             // Turning against the current direction takes 0.006 off the full rate, where a unit
             // already at full left would gain nothing.
             u.lt = true;
             u.turnspeed = -0.5f;
         },
         &Unit::turnspeed, -0.494f},
        {"A against a slow right turn",
         [](Unit &u) {
             // At a rate of 0.1 the change is 0.008, the same as with no key at all in the row
             // further down.
             u.lt = true;
             u.turnspeed = -0.1f;
         },
         &Unit::turnspeed, -0.092f},
        {"A and D together slow the turn",
         [](Unit &u) {
             u.lt = u.rt = true;
             u.turnspeed = 0.3f;
         },
         &Unit::turnspeed, 0.294f},
        {"A and D together stop at 0, not beyond",
         [](Unit &u) {
             // The change would be larger than the 0.004 that is left, so it has to stop at 0
             // instead of starting a turn to the other side.
             u.lt = u.rt = true;
             u.turnspeed = 0.004f;
         },
         &Unit::turnspeed, 0.0f},
        {"no key slows a right turn", [](Unit &u) { u.turnspeed = -0.1f; }, &Unit::turnspeed, -0.092f},
        // Side speed: top 0.075, acceleration 0.001.
        {"strafe left", [](Unit &u) { u.sl = true; }, &Unit::strafespeed, -0.001f},
        {"strafe right up to the top",
         [](Unit &u) {
             // 0.0745 + 0.001 would be 0.0755, which is cut to the top of 0.075.
             u.sr = true;
             u.strafespeed = 0.0745f;
         },
         &Unit::strafespeed, 0.075f},
        {"both strafe keys slow down",
         [](Unit &u) {
             u.sl = u.sr = true;
             u.strafespeed = 0.002f;
         },
         &Unit::strafespeed, 0.001f},
        {"no strafe key stops at 0", [](Unit &u) { u.strafespeed = -0.0005f; }, &Unit::strafespeed, 0.0f},
        // Forward speed: top 0.2, back 0.05, acceleration 0.002.
        {"forward", [](Unit &u) { u.fd = true; }, &Unit::speed, 0.002f},
        {"forward up to the top",
         [](Unit &u) {
             u.fd = true;
             u.speed = 0.1995f;
         },
         &Unit::speed, 0.2f},
        {"backward down to the back speed",
         [](Unit &u) {
             // 0.0495 + 0.002 would pass the limit for driving backward, which is 0.05 and not the
             // 0.2 that applies forward.
             u.bk = true;
             u.speed = -0.0495f;
         },
         &Unit::speed, -0.05f},
        {"both slow down",
         [](Unit &u) {
             u.fd = u.bk = true;
             u.speed = 0.1f;
         },
         &Unit::speed, 0.098f},
        {"no key stops at 0", [](Unit &u) { u.speed = 0.001f; }, &Unit::speed, 0.0f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(Flyer);
        c.set(f.unit(i));
        step(f, i);
        EXPECT_NEAR(f.unit(i).*c.field, c.want, 1e-6) << c.name;
        EXPECT_FALSE(anyControl(f.unit(i))) << c.name << ": the bits are cleared after the step";
    }
}

// A running impulse overrides the keys that oppose it. It first runs down by its restorer and then
// acts with what is left, so a quick turn of 1.5 turns the unit by 1.49.
TEST(UnitMotion, QuickTurnsAndDodgesSlideTheUnitAndRunDown)
{
    struct Case {
        const char *name;
        std::function<void(Unit &)> set;
        float turnspeed, strafespeed, a;
        float Unit::*impulse;
        float left;
    };
    const std::vector<Case> cases = {
        {"a left quick turn slides right and cannot turn left",
         [](Unit &u) {
             // Both keys ask for the opposite of what the impulse allows: the turn rate stays at 0
             // and the strafe goes right, to +0.001, although the left strafe bit is set.
             u.draft = 1.5f;
             u.lt = u.sl = true;
         },
         0.0f, 0.001f, 1.49f, &Unit::draft, 1.49f},
        {"a right quick turn slides left and cannot turn right",
         [](Unit &u) {
             // Starting at 10 degrees keeps the result, 10 − 1.49 = 8.51, clear of the wrap at 0.
             u.a = 10.0f;
             u.draft = -1.5f;
             u.rt = u.sr = true;
         },
         0.0f, -0.001f, 8.51f, &Unit::draft, -1.49f},
        {"a right dodge strafes right",
         [](Unit &u) {
             // A dodge takes over the strafe keys but not the turn keys, so the left turn still
             // gains its 0.01 and moves the yaw by as much.
             u.roll = 0.12f;
             u.sl = u.lt = true;
         },
         0.01f, 0.001f, 0.01f, &Unit::roll, 0.1192f},
        {"a left dodge strafes left", [](Unit &u) { u.roll = -0.0005f; }, 0.0f, -0.001f, 0.0f, &Unit::roll, 0.0f},
        {"a boost runs down by the acceleration", [](Unit &u) { u.turbo = 0.2f; }, 0.0f, 0.0f, 0.0f, &Unit::turbo,
         0.198f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(Flyer);
        Unit &u = f.unit(i);
        c.set(u);
        step(f, i);
        EXPECT_NEAR(u.turnspeed, c.turnspeed, 1e-6) << c.name;
        EXPECT_NEAR(u.strafespeed, c.strafespeed, 1e-6) << c.name;
        EXPECT_NEAR(u.a, c.a, 1e-4) << c.name;
        EXPECT_NEAR(u.*c.impulse, c.left, 1e-6) << c.name;
    }
}

// The pitch goes 0.02 of the way to its aim in a step. The aim is 40 degrees less the distance
// from height 0, but at least 10: at z 35 it is 10, giving 0.2, and at z −25 it is 15, giving 0.3.
// A pitch of 20 at z 25 is above its aim of 15 and so falls to 19.9.
TEST(UnitMotion, ClimbAimsAtAnAngleThatShrinksWithHeightButNotBelowTen)
{
    // A definition of its own with a limit of 40 degrees, so that the heights in the table reach
    // both the shrinking part and the floor of 10.
    const char *units = "<units><unit maxliftangle=\"40\" maxliftspeed=\"0.02\"/></units>";
    struct Case {
        const char *name;
        float b, z, speed;
        bool up, dn;
        float want;
    };
    const Case cases[] = {
        {"climb at z 0 towards 40", 0, 0, 0, true, false, 0.8f},
        {"climb at z 35 towards 10, not 5", 0, 35, 0, true, false, 0.2f},
        {"climb at z -25 towards 15", 0, -25, 0, true, false, 0.3f},
        {"dive at z 35 towards -10", 0, 35, 0, false, true, -0.2f},
        {"too steep for the height levels off", 20, 25, 0, true, false, 19.9f},
        {"moving without R or F levels", 5, 0, 0.1f, false, false, 4.9f},
        {"moving with both levels", 5, 0, 0.1f, true, true, 4.9f},
        {"standing keeps its pitch", 5, 0, 0, false, false, 5.0f},
        {"pitch bounded by maxliftangle", 50, 0, 0, false, false, 40.0f},
        {"and below", -50, 0, 0, false, false, -40.0f},
    };
    for (const Case &c : cases) {
        Fixture f(units);
        const int i = f.make(0, 100, 100, c.z);
        Unit &u = f.unit(i);
        u.b = c.b;
        u.speed = c.speed;
        u.up = c.up;
        u.dn = c.dn;
        step(f, i);
        EXPECT_NEAR(u.b, c.want, 1e-5) << c.name;
    }
}

// The height is cut to ±30 after all movement, whether it came from driving, from inertia or from
// being placed outside. The bound itself is stored, so the comparison can be exact.
TEST(UnitMotion, UnitsStayWithinTheHeightBand)
{
    struct Case {
        const char *name;
        float z, b, sz, want;
    };
    const Case cases[] = {
        {"climbing steeply at 29.9", 29.9f, 30.0f, 0.0f, 30.0f},
        {"diving steeply at -29.9", -29.9f, -30.0f, 0.0f, -30.0f},
        {"thrown upwards", 0.0f, 0.0f, 50.0f, 30.0f},
        {"placed above it by a script", 35.0f, 0.0f, 0.0f, 30.0f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(Flyer, 100, 100, c.z);
        Unit &u = f.unit(i);
        u.b = c.b;
        u.up = c.b > 0;
        u.dn = c.b < 0;
        u.fd = true;
        u.speed = 0.2f;
        // The boost adds to the speed: about 0.4 along a pitch near 30 degrees climbs nearly 0.2,
        // enough to pass the band from 29.9.
        u.turbo = 0.2f;
        u.sz = c.sz;
        step(f, i);
        EXPECT_EQ(u.z, c.want) << c.name;
    }
}

TEST(UnitMotion, UnitsMoveAlongTheirYawAndTheYawStaysWithinAFullCircle)
{
    struct Case {
        const char *name;
        float a, speed, strafespeed, turnspeed;
        float x, y, wantA;
    };
    const Case cases[] = {
        {"yaw 0 faces +y", 0, 0.2f, 0, 0, 100, 100.2f, 0},
        {"yaw 90 faces -x", 90, 0.2f, 0, 0, 99.8f, 100, 90},
        {"strafing right at yaw 0 goes +x", 0, 0, 0.075f, 0, 100.075f, 100, 0},
        {"turning left past 360", 359.9f, 0, 0, 0.5f, 100, 100, 0.4f},
        {"turning right past 0", 0.1f, 0, 0, -0.5f, 100, 100, 359.6f},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(Flyer, 100, 100, 0, c.a);
        Unit &u = f.unit(i);
        // Held at their tops so that the step keeps them.
        u.speed = c.speed;
        u.fd = c.speed > 0;
        u.strafespeed = c.strafespeed;
        u.sr = c.strafespeed > 0;
        u.turnspeed = c.turnspeed;
        u.lt = c.turnspeed > 0;
        u.rt = c.turnspeed < 0;
        step(f, i);
        EXPECT_NEAR(u.x, c.x, 1e-4) << c.name;
        EXPECT_NEAR(u.y, c.y, 1e-4) << c.name;
        EXPECT_NEAR(u.a, c.wantA, 1e-4) << c.name;
    }
}

// Bank is the sum of a strafe share, a turn share and a dodge roll, so each part is tested with
// the others at or near 0.
TEST(UnitMotion, BankAndLeanFollowTheSpeeds)
{
    Fixture f;
    const int i = f.make(Flyer);
    Unit &u = f.unit(i);
    u.strafespeed = 0.075f;
    u.sr = true;
    u.speed = 0.2f;
    u.fd = true;
    step(f, i);
    EXPECT_FLOAT_EQ(u.c, 15.0f) << "full strafe banks by maxstrafeangle";
    EXPECT_FLOAT_EQ(u.lean, -12.0f) << "a robot at full speed leans by its robotangle";

    // Clears the first part of the bank, leaving the turn to account for all of the −30.
    u.strafespeed = 0.0f;
    u.turnspeed = 0.5f;
    u.lt = true;
    step(f, i);
    EXPECT_FLOAT_EQ(u.c, -30.0f) << "a full left turn banks by -maxturnangle";

    // A dodge rolls the unit round once, the way it dodges.
    for (float roll : {0.06f, -0.06f}) {
        u.turnspeed = 0.0f;
        u.roll = roll;
        step(f, i);
        // The dodge also strafes the unit its way, which banks it a little more.
        const float share = u.roll / 0.12f;
        // The roll angle grows with the square of the remaining share and keeps its sign: 0.06
        // runs down to 0.0592, a share of 0.493, which gives about −87.6 degrees. The strafe speed
        // is read from the unit because it carries over from one pass to the next.
        EXPECT_NEAR(u.c, u.strafespeed / 0.075f * 15.0f - 360.0f * share * std::fabs(share), 1e-3) << roll;
        EXPECT_GT(std::fabs(u.c), 80.0f);
    }
}

TEST(UnitMotion, AUnitWithoutMotionLimitsStaysFinite)
{
    // Every limit 0: the shares of bank, lean and turn have nothing to divide by.
    Fixture f;
    const int i = f.make(Rigid);
    Unit &u = f.unit(i);
    u.lt = u.sl = u.fd = u.up = true;
    u.strafespeed = 0.01f;
    u.roll = 0.01f;
    u.turnspeed = 0.2f;
    step(f, i, 3);
    for (float v : {u.x, u.y, u.z, u.a, u.b, u.c, u.lean, u.turnspeed, u.weariness})
        EXPECT_TRUE(std::isfinite(v));
    // With a top turn rate of 0 the starting rate of 0.2 is cut away completely.
    EXPECT_EQ(u.turnspeed, 0.0f);
}

// The motion number depends on forward, backward or standing, combined with a side taken from
// turn, strafe or impulse. Starting values are large enough to survive one step of slowing down,
// otherwise the unit would count as standing.
TEST(UnitMotion, TheAnimationFollowsTheDirectionOfTravel)
{
    struct Case {
        const char *name;
        float speed, turbo, turnspeed, strafespeed, draft, roll;
        int motion;
    };
    const Case cases[] = {
        {"at rest", 0, 0, 0, 0, 0, 0, -1},
        {"forward", 0.1f, 0, 0, 0, 0, 0, 10},
        {"boosting from a standstill", 0, 0.1f, 0, 0, 0, 0, 10},
        {"forward turning left", 0.1f, 0, 0.2f, 0, 0, 0, 14},
        {"forward strafing right", 0.1f, 0, 0, 0.05f, 0, 0, 15},
        {"a right dodge overrides a left turn", 0.1f, 0, 0.2f, 0, 0, 0.1f, 15},
        {"backward", -0.04f, 0, 0, 0, 0, 0, 11},
        {"backward strafing left", -0.04f, 0, 0, -0.05f, 0, 0, 16},
        {"backward in a right quick turn", -0.04f, 0, 0, 0, -1.0f, 0, 17},
        {"standing turning right", 0, 0, -0.2f, 0, 0, 0, 13},
        {"standing in a left quick turn", 0, 0, 0, 0, 1.0f, 0, 12},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(Flyer);
        Unit &u = f.unit(i);
        u.speed = c.speed;
        u.turbo = c.turbo;
        u.turnspeed = c.turnspeed;
        u.strafespeed = c.strafespeed;
        u.draft = c.draft;
        u.roll = c.roll;
        step(f, i);
        EXPECT_EQ(u.motion, c.motion) << c.name;
    }
}

// The first step of a motion shows framestart itself; later steps advance by one and return to
// framestart after the last frame.
TEST(UnitMotion, AMotionPlaysItsFramesFromFramestartAndANewOneForgetsTheAttachedEffects)
{
    Fixture f;
    std::vector<std::pair<int, int>> asked;
    f.hooks.frameCount = [&asked](int model, int motion) {
        asked.emplace_back(model, motion);
        return 4;
    };
    const int i = f.make(Flyer);
    Unit &u = f.unit(i);
    // The 7 is a marker in one effect slot; −1 means the slot is empty. It is set again before the
    // second change of motion to show that every new motion clears it.
    u.effects[3] = 7;
    std::vector<float> frames;
    for (int s = 0; s < 5; ++s) {
        u.fd = true;
        step(f, i);
        EXPECT_EQ(u.motion, 10);
        frames.push_back(u.motionFrame);
    }
    EXPECT_EQ(frames, (std::vector<float>{1, 2, 3, 1, 2})) << "frames 1 … 3 of four, from framestart 1";
    EXPECT_EQ(u.effects[3], -1);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::make_pair(5, 10));

    u.effects[3] = 7;
    // Without the forward bit the unit still rolls on: five steps brought it to 0.01 and this one
    // takes off 0.002, so the motion is 14, forward and left, and not the standing turn 12.
    u.lt = true;
    step(f, i);
    EXPECT_EQ(u.motion, 14);
    EXPECT_EQ(u.motionFrame, 1.0f);
    EXPECT_EQ(u.effects[3], -1);

    // Without the hook every motion has one frame.
    f.hooks.frameCount = nullptr;
    for (int s = 0; s < 3; ++s) {
        u.lt = u.fd = true;
        step(f, i);
        EXPECT_EQ(u.motionFrame, 1.0f);
    }
}

// Each step recovers 0.1 and adds the cost of whatever runs: up to 1 for a boost, 0.5 for a quick
// turn, 0.75 for a dodge, each times its remaining share, and 0.5 for a drift. A boost run down to
// 0.198 of 0.2 gives 500 − 0.1 + 0.99 = 500.89. Crossing the strength in either direction causes a
// jump, to 1.2 times it going up and 0.8 times it going down.
TEST(UnitMotion, WearinessRisesWithTheImpulsesAndJumpsAtTheLimit)
{
    struct Case {
        const char *name;
        float start;
        std::function<void(Unit &)> set;
        float want;
        bool damping;
    };
    const auto nothing = [](Unit &) {};
    const auto drifting = [](Unit &u) { u.damping = false; };
    const std::vector<Case> cases = {
        {"rest recovers", 500, nothing, 499.9f, true},
        {"never below 0", 0.05f, nothing, 0.0f, true},
        {"a boost costs its running share", 500, [](Unit &u) { u.turbo = 0.2f; }, 500.89f, true},
        {"a left quick turn", 500, [](Unit &u) { u.draft = 1.5f; }, 500.0f - 0.1f + 0.5f * 1.49f / 1.5f, true},
        {"a right quick turn costs the same", 500, [](Unit &u) { u.draft = -1.5f; },
         500.0f - 0.1f + 0.5f * 1.49f / 1.5f, true},
        {"a right dodge", 500, [](Unit &u) { u.roll = 0.12f; }, 500.0f - 0.1f + 0.75f * 0.1192f / 0.12f, true},
        {"a left dodge costs the same", 500, [](Unit &u) { u.roll = -0.12f; }, 500.0f - 0.1f + 0.75f * 0.1192f / 0.12f,
         true},
        {"drifting", 500, drifting, 500.4f, false},
        {"crossing the limit lands on 1.2 times it and ends the drift", 999.95f, drifting, 1200.0f, true},
        {"from exactly the limit", 1000.0f, [](Unit &u) { u.turbo = 0.2f; }, 1200.0f, true},
        {"still above it recovers slowly", 1100.0f, nothing, 1099.9f, true},
        {"never above 1.2 times it", 1199.9f, drifting, 1200.0f, true},
        {"falling back below it lands on 0.8 times it", 1000.05f, nothing, 800.0f, true},
        {"the pilot's strength raises the limit", 1149.95f,
         [](Unit &u) {
             // The pilot adds 150 to the strength, so the limit is 1150 and the jump goes to 1.2 ×
             // 1150 = 1380. Without the pilot this start would already lie above the limit.
             u.pilot = 0;
             u.damping = false;
         },
         1380.0f, true},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(Flyer);
        Unit &u = f.unit(i);
        u.weariness = c.start;
        c.set(u);
        step(f, i);
        EXPECT_NEAR(u.weariness, c.want, 1e-3) << c.name;
        EXPECT_EQ(u.damping, c.damping) << c.name;
    }

    // The jumps land exactly.
    Fixture f;
    Unit &u = f.unit(f.make(Flyer));
    u.weariness = 999.95f;
    u.damping = false;
    step(f, 0);
    EXPECT_EQ(u.weariness, 1.2f * 1000.0f);
    // Damping came back on when the first step crossed the limit, so nothing adds weariness now
    // and the recovery of 0.1 is enough to fall below 1000.
    u.weariness = 1000.05f;
    step(f, 0);
    EXPECT_EQ(u.weariness, 0.8f * 1000.0f);
}

// Staying in place must hold against driving and inertia alike, and the control bits must be
// cleared even for a unit that does not move, or they would still be set once it is free to.
TEST(UnitMotion, BuildingsDockedUnbuiltAndIdleDummiesKeepTheirPlace)
{
    struct Case {
        const char *name;
        int type;
        std::function<void(Unit &)> set;
        bool moves;
    };
    const auto nothing = [](Unit &) {};
    const std::vector<Case> cases = {
        {"a flyer", Flyer, nothing, true},
        {"building type 1", Depot, nothing, false},
        {"building type 2", Yard, nothing, false},
        {"building type 3", Dock, nothing, false},
        {"building type 4", Tower, nothing, true},
        {"docked", Flyer, [](Unit &u) { u.dockedIn = 1; }, false},
        {"under construction", Flyer, [](Unit &u) { u.buildTimeLeft = 50.0f; }, false},
        {"a dummy", Dummy, nothing, false},
        {"a dummy the AI flies", Dummy, [](Unit &u) { u.ai = true; }, true},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(c.type);
        Unit &u = f.unit(i);
        c.set(u);
        u.speed = 0.2f;
        u.fd = u.lt = u.up = true;
        // A push along y, so that a unit which is allowed to move leaves y = 100 whatever its own
        // driving speed turns out to be.
        u.sy = 1.0f;
        step(f, i);
        EXPECT_EQ(u.y != 100.0f, c.moves) << c.name;
        EXPECT_FALSE(anyControl(u)) << c.name;
    }
}
