#pragma once

#include "math/CVec3.h"
#include "sim/Battle.h"
#include "sim/PassBodies.h"

class GameMap;
struct CombatHooks;
struct MotionHooks;

// What stopped a bullet on its last step, and where.
struct BulletHit {
    enum Kind {
        None,
        Asteroid, // a standing asteroid, worn down by the bullet's attack
        Unit,     // `unit` is the one hit
        Bullet,   // a destroyable bullet of another source, worn down by the bullet's attack
        Field,    // the asteroid field of the terrain cell under it
    };
    Kind kind = None;
    int unit = -1;
    CVec3 point;
};

// Asks the memory for the terrain cell that the asteroid-field test of bullet `b` will read
// after its next step of `dt`. The terrain is far larger than the caches and each bullet reads
// it somewhere else: asked for a few bullets ahead, the reads overlap with the work instead of
// each bullet waiting for its own. Only a hint; it changes nothing.
void prefetchFieldCell(const GameMap &map, const Bullet &b, float dt);

// Tests the step of bullet `index` from `from` to where it is now, in order: standing
// asteroids (unless it ignores them), units other than its source, destroyable bullets of
// other sources, then the asteroid field. The first that stops it is returned; the bullet
// itself is left as it was, the asteroid or bullet it wore down is not. `map` may be null;
// `bodies` are those taken this pass from the same battle and map.
BulletHit bulletHits(Battle &battle, GameMap *map, int index, const CVec3 &from, const PassBodies &bodies,
                     const MotionHooks &motionHooks, const CombatHooks &combatHooks);
