#pragma once

class Battle;
struct MotionConstants;
struct Unit;

// The short bursts a pilot can call on, paid for with weariness.
enum class Impulse {
    QuickTurnLeft,
    QuickTurnRight,
    DodgeLeft,
    DodgeRight,
    Boost,
    Drift,
};

// Starts the impulse; false when it is refused: the unit is exhausted (weariness above its
// limit), the same impulse is still running (a quick turn either way while `draft` is not 0, a
// dodge while `roll` is not 0, a boost while `turbo` is not 0, a drift while damping is off),
// its strength is not positive, or, for a boost, the unit is reversing.
bool startImpulse(Unit &unit, const MotionConstants &constants, Impulse impulse);
// The same with the unit's own constants; false for a unit without a definition.
bool startImpulse(const Battle &battle, Unit &unit, Impulse impulse);
