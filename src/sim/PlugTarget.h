#pragma once

class Battle;
struct CombatHooks;
class UnitAim;

// A plug of a pilot with `multitarget` picks its own target: among the enemies around its unit
// that the unit's team sees (not docked, not `fake`, not of an own or allied team), within
// twice the unit's sight range, the one with the lowest (|class difference| + 1) × distance
// at which the plug can aim with lead. It becomes the plug's own target and is returned; −1
// (and the own target left as it was) when there is none.
int plugTarget(Battle &battle, int unit, int slot, const CombatHooks &hooks);
// The same with the aim of the unit's turn (see UnitAim).
int plugTarget(Battle &battle, int unit, int slot, const CombatHooks &hooks, UnitAim &aim);
