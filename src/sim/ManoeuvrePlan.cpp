/*
 * Gives a fighting unit short random plans and flies them. A plan is a set of flags with a timer:
 * flyPlan turns the flags into control bits and impulses tick by tick, and once the timer is out
 * it chooses a manoeuvre and draws the next plan. An attack run steers by the target's position,
 * while dogfight and evasive plans are drawn from chance and the unit's own height. The numbers
 * come from the battle's generator, so the order of the draws is part of the result.
 */
#include "sim/ManoeuvrePlan.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "sim/Route.h"
#include "sim/UnitImpulses.h"

#include <cmath>

namespace {

constexpr int kPlanMilliseconds = 1000;

// Gives 0 to 9, so a test for more than 1 passes in 8 of 10 cases, more than 5 in 4, at least 7 in
// 3 and at least 8 in 2.
int draw(Battle &battle)
{
    return battle.random.below(10);
}

// Only adds flags and never clears one, so a plan has to start from 0.
void set(unsigned &flags, unsigned flag, bool on)
{
    if (on)
        flags |= flag;
}

void drawAttackRun(Battle &battle, Unit &u, const Unit &target)
{
    unsigned f = 0;
    const UnitDefinition *ud = unitDefinition(battle, u);
    const UnitDefinition *td = unitDefinition(battle, target);
    if (ud) {
        set(f, PlanClimb, u.z < target.z + ud->aibottomhint);
        set(f, PlanDive, u.z > target.z + ud->aitophint);
    }
    set(f, PlanForward, draw(battle) > 1);
    set(f, PlanStrafeLeft, draw(battle) > 5);
    set(f, PlanStrafeRight, draw(battle) > 5);
    // Behind the target, where its guns do not reach.
    const CVec3 ahead = forwardVector(target.a, target.b);
    // A quarter of the target's sight range: with a range of 80 the unit steers for a point 20
    // behind it.
    const float behind = td ? td->sightrange / 4.0f : 0.0f;
    const float px = target.x - ahead.x * behind, py = target.y - ahead.y * behind;
    float distance = 0.0f;
    const float bearing = bearingTo(u, px, py, &distance);
    const float radius = td ? td->radius : 0.0f;
    // Half the angle the target's radius fills at that distance: radius 5 at 50 gives about 5.7
    // degrees. Within it the unit flies straight on and may boost; outside it turns.
    const float facing = float(radiansToDegrees(std::atan2(double(radius), double(distance))));
    if (std::fabs(bearing) > facing) {
        const bool left = bearing > 0.0f;
        set(f, left ? PlanTurnLeft : PlanTurnRight, true);
        // A quick turn is considered only when the point lies behind the unit, and then in 3 of 10
        // plans.
        if (std::fabs(bearing) > 90.0f)
            set(f, left ? PlanQuickTurnLeft : PlanQuickTurnRight, draw(battle) >= 7);
    } else {
        set(f, PlanBoost, draw(battle) >= 8);
    }
    u.planFlags = f;
    u.damping = true;
}

void drawDogfight(Battle &battle, Unit &u, bool evasive)
{
    unsigned f = 0;
    set(f, PlanForward, draw(battle) > 1);
    set(f, PlanTurnLeft, draw(battle) > 3);
    set(f, PlanTurnRight, draw(battle) > 3);
    // Pulls the fight back towards height 0: above it a dive comes up in 6 of 10 plans and a climb
    // in 2, at or below it the other way round.
    if (u.z > 0.0f) {
        set(f, PlanClimb, draw(battle) > 7);
        set(f, PlanDive, draw(battle) >= 4);
    } else {
        set(f, PlanClimb, draw(battle) > 3);
        set(f, PlanDive, draw(battle) >= 8);
    }
    set(f, PlanStrafeLeft, draw(battle) > 5);
    set(f, PlanStrafeRight, draw(battle) > 5);
    set(f, PlanQuickTurnLeft, !(f & PlanTurnRight) && draw(battle) >= 7);
    set(f, PlanQuickTurnRight, !(f & PlanTurnLeft) && draw(battle) >= 7);
    set(f, PlanBoost, draw(battle) >= 8);
    set(f, PlanDodgeLeft, draw(battle) >= 8);
    set(f, PlanDodgeRight, draw(battle) >= 8);
    // Damping is switched on in 8 of 10 plans; the others start a drift at once, while the plan is
    // still being drawn.
    if (draw(battle) < 8)
        u.damping = true;
    else
        startImpulse(battle, u, Impulse::Drift);
    if (evasive)
        set(f, PlanBackward, draw(battle) > 6);
    u.planFlags = f;
}

} // namespace

void drawPlan(Battle &battle, Unit &unit, Manoeuvre manoeuvre, const Unit *target)
{
    unit.planFlags = 0;
    // An attack run without a target falls through to the dogfight draw.
    if (manoeuvre == Manoeuvre::AttackRun && target)
        drawAttackRun(battle, unit, *target);
    else
        drawDogfight(battle, unit, manoeuvre == Manoeuvre::Evasive);
    unit.planTimer = float(battle.random.below(kPlanMilliseconds));
}

void flyPlan(Battle &battle, Unit &u, const Unit *target, float elapsed)
{
    // The tick that draws a plan does not fly it; its flags take effect from the next call on.
    if (u.planTimer <= 0.0f) {
        const Manoeuvre m = target ? chooseManoeuvre(battle, u, *target) : Manoeuvre::Evasive;
        drawPlan(battle, u, m, target);
        return;
    }
    const unsigned f = u.planFlags;
    // Control bits that are already set stay set; the plan only adds its own.
    u.fd = u.fd || (f & PlanForward);
    u.bk = u.bk || (f & PlanBackward);
    u.lt = u.lt || (f & PlanTurnLeft);
    u.rt = u.rt || (f & PlanTurnRight);
    u.sl = u.sl || (f & PlanStrafeLeft);
    u.sr = u.sr || (f & PlanStrafeRight);
    u.up = u.up || (f & PlanClimb);
    u.dn = u.dn || (f & PlanDive);
    if (f & PlanQuickTurnLeft)
        startImpulse(battle, u, Impulse::QuickTurnLeft);
    if (f & PlanQuickTurnRight)
        startImpulse(battle, u, Impulse::QuickTurnRight);
    if (f & PlanBoost)
        startImpulse(battle, u, Impulse::Boost);
    if (f & PlanDodgeLeft)
        startImpulse(battle, u, Impulse::DodgeLeft);
    if (f & PlanDodgeRight)
        startImpulse(battle, u, Impulse::DodgeRight);
    // The plan's clock follows the battle's pace: at a divisor equal to the normal step the full
    // elapsed time counts, at twice that only half.
    u.planTimer -= elapsed * float(Battle::kNormalStepMilliseconds) / float(battle.timeDivisor);
    if (u.planTimer <= 0.0f) {
        u.planTimer = 0.0f;
        u.planFlags = 0;
    }
}

Manoeuvre chooseManoeuvre(Battle &battle, const Unit &unit, const Unit &target)
{
    // Only the horizontal distance counts, so a target far above or below can still be within the
    // radius.
    if (std::hypot(target.x - unit.x, target.y - unit.y) > arrivalRadius(battle, unit))
        return Manoeuvre::AttackRun;
    // Close in, 4 of 10 choices are attack runs and 6 are dogfights.
    return draw(battle) > 5 ? Manoeuvre::AttackRun : Manoeuvre::Dogfight;
}
