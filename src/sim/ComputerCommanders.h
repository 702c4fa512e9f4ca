#pragma once

#include <functional>

class Battle;
class GameMap;

// What the commanders' strategy leaves to the economy: repairing a flagship that has just
// docked at a base. It returns the milliseconds the flagship stays docked; unset, the
// flagship only waits the usual delay before it leaves again.
struct StrategyHooks {
    std::function<float(int slot, int unit, int base)> repairDocked;
};

// A team whose builder's commander is out of the battle (its capsule was lost) hands the
// building on to its first commander still flying; without one nobody builds for it.
void passOnBuilders(Battle &battle);

// The strategy of every computer commander slot whose flagship is computer-driven and not an
// escape capsule: its decision timer runs down by `elapsed` and, once it has run out, the slot
// decides: repair at a base, build (the team's builder) or go where the team needs it.
void computerCommanders(Battle &battle, const GameMap *map, float elapsed, const StrategyHooks &hooks = {});

// One decision of the slot, whatever its timer.
void commanderDecision(Battle &battle, const GameMap *map, int slot, const StrategyHooks &hooks = {});
