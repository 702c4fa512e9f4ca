#pragma once

class Battle;
class GameMap;
struct CombatHooks;

// One tick of the computer pilot of the unit at `index`, for units with `ai` set that are
// finished and not docked: it follows its leader's standing order, travels along its route
// or fights its target with a manoeuvre plan, aims and fires every plug, and now and then
// casts a skill. Every draw comes from the battle's generator.
void unitThink(Battle &battle, const GameMap *map, int index, float elapsed, const CombatHooks &hooks);

// The aiming and firing of every plug of the unit at its target (with lead); a pilot with
// `multitarget` lets a plug that cannot aim at it try its own target and then any enemy.
void aimAndFire(Battle &battle, int index, float dt, const CombatHooks &hooks);
