// The player's keys, double taps and mouse in both control schemes.
#include "MotionFixture.h"

#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/Angles.h"
#include "sim/PlayerControl.h"
#include "sim/UnitMotion.h"

#include <Qt>

#include <functional>
#include <vector>

using namespace motion;

namespace {

// The turn rate expected with the mouse on the window's edge. The cases below scale it by the
// distance from the centre over half the window, so 3 pixels off in a window 800 wide gives 3/400
// of it.
constexpr float kEdgeRate = float(kGamePi / 32.0);

float radians(float degrees)
{
    return float(degreesToRadians(degrees));
}

// The control bits as member pointers, so that a test can name the one it expects and also check
// that the other bits stay off.
bool Unit::*const kBits[] = {&Unit::lt, &Unit::rt, &Unit::up, &Unit::dn, &Unit::fd, &Unit::bk, &Unit::sl, &Unit::sr};

} // namespace

TEST(PlayerControl, TheMouseIsPulledBackToTheCentreAndTurnsTheCamera)
{
    struct Case {
        const char *name;
        int x, y, width, height;
        int toX, toY;
        float yawRate, pitchRate;
    };
    // Each pull leaves 0.8 of the horizontal and 0.9 of the vertical distance, and the fraction is
    // cut. From (407, 280) the offset (7, -20) becomes (5.6, -18), which gives 405.6 and 282, so
    // (405, 282). At (403, 302) the pull would be only 0.6 and 0.2 pixels, so the cursor lands on
    // the centre. The rates use the distance before the pull, and pitch is positive with the mouse
    // above the centre.
    const Case cases[] = {
        {"at the centre", 400, 300, 800, 600, 400, 300, 0, 0},
        {"at the right edge", 800, 300, 800, 600, 720, 300, kEdgeRate, 0},
        {"in the top left corner", 0, 0, 800, 600, 80, 30, -kEdgeRate, kEdgeRate},
        {"less than a pixel to go lands on the centre", 403, 302, 800, 600, 400, 300, 3.0f / 400 * kEdgeRate,
         -2.0f / 300 * kEdgeRate},
        {"pulled positions are cut to whole pixels", 407, 280, 800, 600, 405, 282, 7.0f / 400 * kEdgeRate,
         20.0f / 300 * kEdgeRate},
        {"from the left too", 393, 300, 800, 600, 394, 300, -7.0f / 400 * kEdgeRate, 0},
        {"an odd size centres on the whole pixel", 801, 300, 801, 601, 720, 300, 401.0f / 400.5f * kEdgeRate, 0},
    };
    for (const Case &c : cases) {
        const PlayerControlResult r = recentreMouse(c.x, c.y, c.width, c.height);
        EXPECT_TRUE(r.moveCursor) << c.name;
        EXPECT_TRUE(r.cameraTurns) << c.name;
        EXPECT_EQ(r.cursorX, c.toX) << c.name;
        EXPECT_EQ(r.cursorY, c.toY) << c.name;
        EXPECT_FLOAT_EQ(r.cameraYawRate, c.yawRate) << c.name;
        EXPECT_FLOAT_EQ(r.cameraPitchRate, c.pitchRate) << c.name;
    }
    // Only the width is 0 here: one missing dimension is enough to leave both the cursor and the
    // camera alone. The rates are shares of half the width, which a width of 0 does not give.
    const PlayerControlResult none = recentreMouse(10, 10, 0, 600);
    EXPECT_FALSE(none.moveCursor) << "a window without size has no centre";
    EXPECT_FALSE(none.cameraTurns);
}

TEST(PlayerControl, HeldKeysSetTheirControlBitInEachScheme)
{
    struct Case {
        bool simple;
        int key;
        bool Unit::*bit;
    };
    // The schemes differ only in the sideways keys: A and D turn in the advanced one and slide in
    // the simple one, and Q and E do the opposite. W, S, R and F mean the same in both.
    const Case cases[] = {
        {false, Qt::Key_W, &Unit::fd}, {false, Qt::Key_S, &Unit::bk}, {false, Qt::Key_A, &Unit::lt},
        {false, Qt::Key_D, &Unit::rt}, {false, Qt::Key_Q, &Unit::sl}, {false, Qt::Key_E, &Unit::sr},
        {false, Qt::Key_R, &Unit::up}, {false, Qt::Key_F, &Unit::dn}, {true, Qt::Key_W, &Unit::fd},
        {true, Qt::Key_S, &Unit::bk},  {true, Qt::Key_A, &Unit::sl},  {true, Qt::Key_D, &Unit::sr},
        {true, Qt::Key_Q, &Unit::lt},  {true, Qt::Key_E, &Unit::rt},  {true, Qt::Key_R, &Unit::up},
        {true, Qt::Key_F, &Unit::dn},
    };
    for (const Case &c : cases) {
        // A new battle and keyboard for each case, so that no bit or earlier press carries over
        // into the next key.
        Fixture f;
        Unit &u = f.unit(f.make(Flyer));
        KeyboardManager keyboard;
        keyboard.press(c.key);
        keyboard.update(7); // held, no longer just pressed
        applyMovementKeys(f.battle, u, keyboard, c.simple);
        for (bool Unit::*bit : kBits)
            EXPECT_EQ(u.*bit, bit == c.bit) << (c.simple ? "simple " : "advanced ") << c.key;
        EXPECT_EQ(u.draft + u.roll + u.turbo, 0.0f) << "holding starts no impulse";
    }
}

TEST(PlayerControl, DoubleTapsStartTheImpulsesOfTheScheme)
{
    struct Case {
        const char *name;
        bool simple;
        int key;
        float Unit::*impulse;
        float want;
    };
    // The signs differ between the two impulses: a quick turn to the left is a positive draft, a
    // dodge to the left a negative roll. Exchanging A and D with Q and E exchanges the impulses
    // too, but keeps left and right.
    const Case cases[] = {
        {"advanced A: quick turn left", false, Qt::Key_A, &Unit::draft, 1.5f},
        {"advanced D: quick turn right", false, Qt::Key_D, &Unit::draft, -1.5f},
        {"advanced Q: dodge left", false, Qt::Key_Q, &Unit::roll, -0.12f},
        {"advanced E: dodge right", false, Qt::Key_E, &Unit::roll, 0.12f},
        {"simple A: dodge left", true, Qt::Key_A, &Unit::roll, -0.12f},
        {"simple D: dodge right", true, Qt::Key_D, &Unit::roll, 0.12f},
        {"simple Q: quick turn left", true, Qt::Key_Q, &Unit::draft, 1.5f},
        {"simple E: quick turn right", true, Qt::Key_E, &Unit::draft, -1.5f},
        {"W: boost", false, Qt::Key_W, &Unit::turbo, 0.2f},
    };
    for (const Case &c : cases) {
        Fixture f;
        Unit &u = f.unit(f.make(Flyer));
        KeyboardManager keyboard;
        keyboard.press(c.key);
        applyMovementKeys(f.battle, u, keyboard, c.simple);
        EXPECT_EQ(u.*c.impulse, 0.0f) << c.name << ": a single press is no double tap";
        // The key is held for one update and up for another, so the second press comes 14 after
        // the first and still counts as a double tap.
        keyboard.update(7);
        keyboard.release(c.key);
        keyboard.update(7);
        keyboard.press(c.key);
        applyMovementKeys(f.battle, u, keyboard, c.simple);
        EXPECT_FLOAT_EQ(u.*c.impulse, c.want) << c.name;
    }
}

TEST(PlayerControl, DoubleTappingSDriftsWhileSIsHeld)
{
    Fixture f;
    const int i = f.make(Flyer);
    Unit &u = f.unit(i);
    // The unit must be moving: at speed 0 the comparison of sy with the speed further down could
    // hold without any drift.
    u.speed = 0.1f;
    KeyboardManager keyboard;

    // A plain hold of S brakes and keeps damping.
    keyboard.press(Qt::Key_S);
    applyMovementKeys(f.battle, u, keyboard, false);
    EXPECT_TRUE(u.bk);
    EXPECT_TRUE(u.damping);
    // One ordinary step with S held, so the drift has to start from a unit that is already under
    // way and braking. That is also why sy is later compared with the current speed and not with
    // 0.1.
    unitMotionStep(f.battle, i, 7, f.hooks);
    keyboard.update(7);
    keyboard.release(Qt::Key_S);
    keyboard.update(7);

    keyboard.press(Qt::Key_S);
    // The keys are applied before the next keyboard update, while the second press still counts as
    // just pressed.
    applyMovementKeys(f.battle, u, keyboard, false);
    EXPECT_FALSE(u.damping) << "the double tap starts a drift";
    EXPECT_TRUE(u.bk);
    EXPECT_NEAR(u.sy, u.speed, 1e-6) << "gliding on with the driven velocity";
    // After the first update the press is no longer new, so from here on holding S alone has to
    // keep the drift going. Turning damping back on for a plain hold would end it after one step.
    for (int s = 0; s < 3; ++s) {
        unitMotionStep(f.battle, i, 7, f.hooks);
        keyboard.update(7);
        applyMovementKeys(f.battle, u, keyboard, false);
        EXPECT_FALSE(u.damping) << "still held, step " << s;
        EXPECT_TRUE(u.bk);
    }
    unitMotionStep(f.battle, i, 7, f.hooks);
    keyboard.release(Qt::Key_S);
    // There is no keyboard update between the release and this call: the drift ends as soon as the
    // keys are read with S up.
    applyMovementKeys(f.battle, u, keyboard, false);
    EXPECT_TRUE(u.damping) << "letting go of S ends the drift";
    EXPECT_FALSE(u.bk);
}

TEST(PlayerControl, TheSimpleSchemeTurnsTheUnitToWhereTheCameraLooks)
{
    // Top turn rate 0.5 and turn acceleration 0.01: at rest the unit brakes within 3.125
    // degrees, turning at full rate within 12.5.
    struct Case {
        const char *name;
        float a, cameraYaw, turnspeed;
        bool lt, rt;
        float draft;
    };
    // The angle to close is a - 90 - cameraYaw in degrees, positive to the right. A heading of 120
    // leaves 30 to the right, which is a plain turn, while 180 leaves 90 and adds the quick turn.
    // Heading 0 with a yaw of 350 gives -440, which is -80 after a full circle: to the left, with
    // a quick turn.
    const Case cases[] = {
        {"on the camera's line", 90, 0, 0, false, false, 0},
        {"30 to the right", 120, 0, 0, false, true, 0},
        {"within braking distance", 92, 0, 0, false, false, 0},
        {"a fast turn brakes earlier", 100, 0, -0.5f, false, false, 0},
        {"the same angle from rest", 100, 0, 0, false, true, 0},
        {"90 to the right throws in a quick turn", 180, 0, 0, false, true, -1.5f},
        {"30 to the left", 60, 0, 0, true, false, 0},
        {"90 to the left throws in a quick turn", 0, 0, 0, true, false, 1.5f},
        {"the camera's yaw is in radians", 90, radians(-90), 0, false, true, -1.5f},
        {"more than a full circle apart", 0, radians(350), 0, true, false, 1.5f},
    };
    for (const Case &c : cases) {
        Fixture f;
        Unit &u = f.unit(f.make(Flyer, 100, 100, 0, c.a));
        // Turning right is negative. At -0.5 the unit needs 0.5² / (2 × 0.01) = 12.5 degrees to
        // stop, so with 10 left it must already let go, while from rest the same 10 degrees still
        // call for a turn.
        u.turnspeed = c.turnspeed;
        steerAfterCamera(f.battle, u, c.cameraYaw, 0.0f);
        EXPECT_EQ(u.lt, c.lt) << c.name;
        EXPECT_EQ(u.rt, c.rt) << c.name;
        EXPECT_FLOAT_EQ(u.draft, c.draft) << c.name;
    }

    // Pitch follows the camera's, with maxliftspeed (0.02) as a dead band.
    struct Pitch {
        float cameraPitch, b;
        bool up, dn;
    };
    // The camera's pitch has the opposite sign to the unit's b: a camera at -10 degrees asks for b
    // = 10, so the unit climbs. At b = 9.99 only 0.01 is left, inside the dead band, and neither
    // bit is set.
    const Pitch pitches[] = {
        {0, 0, false, false},
        {radians(-10), 0, true, false},
        {radians(10), 0, false, true},
        {radians(-10), 9.99f, false, false},
    };
    for (const Pitch &p : pitches) {
        Fixture f;
        // Heading 90 is in line with a camera yaw of 0, so no turn mixes into the pitch cases.
        Unit &u = f.unit(f.make(Flyer, 100, 100, 0, 90));
        u.b = p.b;
        steerAfterCamera(f.battle, u, 0.0f, p.cameraPitch);
        EXPECT_EQ(u.up, p.up) << p.cameraPitch << " " << p.b;
        EXPECT_EQ(u.dn, p.dn) << p.cameraPitch << " " << p.b;
    }
}

TEST(PlayerControl, TheAdvancedSchemeClimbsTowardsTheTargetsHeight)
{
    // Hints 5 above and 5 below the target.
    struct Case {
        const char *name;
        float targetZ, speed;
        int heldKey;
        bool hasTarget, up, dn;
    };
    // A difference of 6 passes the limit of 5 and one of 4 does not. A held R or F replaces the
    // hint instead of adding to it: with F held and the target above, only dn is set.
    const Case cases[] = {
        {"target well above", 6, 0.1f, 0, true, true, false},
        {"target a little above", 4, 0.1f, 0, true, false, false},
        {"target well below", -6, 0.1f, 0, true, false, true},
        {"standing still", 6, 0, 0, true, false, false},
        {"no target", 6, 0.1f, 0, false, false, false},
        {"F held overrides", 6, 0.1f, Qt::Key_F, true, false, true},
        {"R held overrides", -6, 0.1f, Qt::Key_R, true, true, false},
    };
    for (const Case &c : cases) {
        Fixture f;
        const int i = f.make(Flyer);
        const int t = f.make(Flyer, 150, 100, c.targetZ, 0, 1);
        Unit &u = f.unit(i);
        u.speed = c.speed;
        // The other unit exists in every case, so "no target" rests on the index -1 alone and not
        // on an empty battle.
        u.target = c.hasTarget ? t : -1;
        KeyboardManager keyboard;
        // A heldKey of 0 means that no key is pressed.
        if (c.heldKey)
            keyboard.press(c.heldKey);
        MouseManager mouse;
        // The view is left at its defaults, which select the advanced scheme.
        PlayerView view;
        const PlayerControlResult r = playerControlStep(f.battle, i, keyboard, mouse, view);
        EXPECT_EQ(u.up, c.up) << c.name;
        EXPECT_EQ(u.dn, c.dn) << c.name;
        EXPECT_FALSE(r.moveCursor) << c.name << ": the advanced scheme leaves the mouse alone";
    }
}

TEST(PlayerControl, TheSimpleSchemeRecentresThenTakesTheKeysThenSteers)
{
    Fixture f;
    // Heading 90 already follows the camera's yaw of 0, so steering asks for no turn and the left
    // turn below can come only from Q.
    const int i = f.make(Flyer, 100, 100, 0, 90);
    // The target is 20 higher, far beyond the limit of 5, and the unit is moving: in the advanced
    // scheme this would make it climb.
    const int t = f.make(Flyer, 150, 100, 20, 0, 1);
    Unit &u = f.unit(i);
    u.speed = 0.1f;
    u.target = t;
    KeyboardManager keyboard;
    keyboard.press(Qt::Key_Q);
    MouseManager mouse;
    mouse.setPosition(800, 300);
    PlayerView view;
    view.simpleScheme = true;
    view.windowWidth = 800;
    view.windowHeight = 600;

    PlayerControlResult r = playerControlStep(f.battle, i, keyboard, mouse, view);
    EXPECT_TRUE(r.moveCursor);
    EXPECT_EQ(r.cursorX, 720);
    EXPECT_FLOAT_EQ(r.cameraYawRate, kEdgeRate);
    EXPECT_TRUE(u.lt) << "Q turns left in the simple scheme";
    EXPECT_FALSE(u.up) << "no climb towards the target in the simple scheme";

    // With the order menu or the hangar open the mouse is the interface's.
    view.mouseSteers = false;
    // The mouse is still at the right edge, so only mouseSteers keeps the cursor and the camera
    // still.
    r = playerControlStep(f.battle, i, keyboard, mouse, view);
    EXPECT_FALSE(r.moveCursor);
    EXPECT_FALSE(r.cameraTurns);

    // The camera looking 90 degrees to the unit's right: it turns right after it.
    u.lt = false;
    // Q has to be up as well, since holding it would ask for a left turn against the steering.
    keyboard.release(Qt::Key_Q);
    view.cameraYaw = radians(-90);
    // mouseSteers is still false: the unit goes on following the camera even while the mouse
    // belongs to the interface. No motion step has run, so its heading is still 90 and the angle
    // to close is 90 to the right.
    playerControlStep(f.battle, i, keyboard, mouse, view);
    EXPECT_TRUE(u.rt);
}
