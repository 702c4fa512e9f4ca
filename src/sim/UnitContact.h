#pragma once

class Battle;
class GameMap;
struct MotionHooks;
struct SightBoard;

// The contact pass of one unit, run by the tick for every living unit after the grids are
// rebuilt: it steers away from asteroid fields and bounces the unit off asteroids and other
// units. Only the unit at `index` is changed (and the asteroids it breaks); each other unit
// gets its own push on its own turn.
void unitContactStep(Battle &battle, int index, GameMap &map, const MotionHooks &hooks);
// The same, reading the other units from `board` when it is given: a board read from a grid
// that holds what the contact grid holds (the tick fills both alike), kept up with every move.
void unitContactStep(Battle &battle, int index, GameMap &map, const MotionHooks &hooks, const SightBoard *board);

// The three parts of that pass, in the order it runs them.

// Reads the asteroid channel of the terrain Q to the unit's right, front, left and back (Q =
// 4 × (radius + maxspeed); a point off the map reads 1) and sets control bits: backs off from a
// denser front, drives on towards a clearer one, and turns to the clearer side when the front
// is no clearer than the back. Inside a field (all four positive) it looks again twice as far,
// at most six looks, and damping stays on. A map without terrain leaves the unit alone.
void avoidTerrain(Battle &battle, int index, const GameMap &map);
// Bounces the unit off the standing asteroids (those of the map's fine grid) in its cell and
// the eight around it, and wears down the breakable ones it hits.
void asteroidContact(Battle &battle, int index, GameMap &map, const MotionHooks &hooks);
// Bounces the unit off the other units of the contact grid within one cell of it.
void unitsContact(Battle &battle, int index);
