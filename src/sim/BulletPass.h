#pragma once

class Battle;
class GameMap;
struct CombatHooks;
struct MotionHooks;
struct PassBodies;

// The tick's grid rebuild for bullets: bullets whose life has run out are removed; the living
// `destroyable` ones are entered in the bullet grid, where other bullets look for them.
void rebuildBulletGrid(Battle &battle);

// The tick's bullet pass: every bullet, in slot order, flies its step, is tested for hits and,
// when its life ends, is resolved. A bullet stopped earlier in the pass (shot down) stays
// where it is until the next rebuild. Returns whether a guided bullet is homing on the
// player's unit (the lock warning). `map` may be null.
bool bulletPass(Battle &battle, GameMap *map, const MotionHooks &motionHooks, const CombatHooks &combatHooks, float dt);
// The same with the pass's records of what bullets can meet kept by the caller from one pass
// to the next, so that a pass takes nothing from the heap.
bool bulletPass(Battle &battle, GameMap *map, const MotionHooks &motionHooks, const CombatHooks &combatHooks, float dt,
                PassBodies &bodies);
