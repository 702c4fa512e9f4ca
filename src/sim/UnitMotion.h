#pragma once

class Battle;
struct MotionHooks;
struct Unit;
struct UnitDefinition;

// A unit this heavy is an anchor: inertia, collisions and knock-back never move it.
constexpr float kImmovableMass = 99999.0f;
// The vertical band every unit flies in.
constexpr float kLowestFlight = -30.0f;
constexpr float kHighestFlight = 30.0f;

// One physics step of the unit at `index` over `elapsed` milliseconds (dt = elapsed / the
// battle's time divisor): inertia, the impulses running down, turn rate, side speed, pitch and
// forward speed from the control bits, the derived bank and lean, the move, the animation and
// the weariness; at the end its eight control bits are cleared. Buildings of types 1 to 3,
// docked units, units under construction and dummies that the AI does not fly keep their
// place; only their control bits are cleared.
void unitMotionStep(Battle &battle, int index, float elapsed, const MotionHooks &hooks);

// Whether the motion step moves the unit at all (see above).
bool unitMoves(const Unit &unit, const UnitDefinition &definition);
