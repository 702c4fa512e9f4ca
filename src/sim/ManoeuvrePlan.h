#pragma once

class Battle;
struct Unit;

// The flags of a manoeuvre plan (bits of Unit::planFlags).
enum ManoeuvreFlag : unsigned {
    PlanForward = 1u << 0,
    PlanTurnLeft = 1u << 1,
    PlanTurnRight = 1u << 2,
    PlanBackward = 1u << 3,
    PlanStrafeLeft = 1u << 4,
    PlanStrafeRight = 1u << 5,
    PlanQuickTurnLeft = 1u << 6,
    PlanQuickTurnRight = 1u << 7,
    PlanClimb = 1u << 8,
    PlanDive = 1u << 9,
    PlanBoost = 1u << 10,
    PlanDodgeLeft = 1u << 11,
    PlanDodgeRight = 1u << 12,
};

enum class Manoeuvre {
    AttackRun,
    Dogfight,
    Evasive
};

// Draws a new plan into the unit (every test with a fresh number 0–9 from the battle's
// generator) and its timer 0–999. An attack run closes on a point behind `target`; the others
// ignore it.
void drawPlan(Battle &battle, Unit &unit, Manoeuvre manoeuvre, const Unit *target);

// One tick of the unit's plan: while its timer runs the flags become control bits and
// impulses and the timer falls by elapsed × 7 / the time divisor; once it has run out the
// flags are cleared and a new plan is drawn: against `target` as chooseManoeuvre says, without
// one the evasive plan.
void flyPlan(Battle &battle, Unit &unit, const Unit *target, float elapsed);

// The manoeuvre for a unit fighting `target`: an attack run when the target is beyond the
// unit's arrival radius, else an attack run or a dogfight at random.
Manoeuvre chooseManoeuvre(Battle &battle, const Unit &unit, const Unit &target);
