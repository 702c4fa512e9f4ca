#pragma once

#include "math/CVec3.h"

class Battle;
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

// Tests the step of bullet `index` from `from` to where it is now, in order: standing
// asteroids (unless it ignores them), units other than its source, destroyable bullets of
// other sources, then the asteroid field. The first that stops it is returned; the bullet
// itself is left as it was, the asteroid or bullet it wore down is not. `map` may be null.
BulletHit bulletHits(Battle &battle, GameMap *map, int index, const CVec3 &from, const MotionHooks &motionHooks,
                     const CombatHooks &combatHooks);
