#pragma once

#include "math/CVec3.h"
#include "sim/Battle.h"

#include <array>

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

// What bullets can meet, taken once a pass (units do not move during it): each bullet then
// reads these small records instead of the whole unit table, and looks only as far round as
// the largest body reaches (never beyond the one cell the rules allow).
struct PassBodies {
    struct Body {
        CVec3 centre;
        CVec3 half; // half the axis of a cylinder body: its radius along its forward direction
        float radius = 0.0f;
        float reach = -1.0f; // how far from the centre a step can touch it; below 0 for no body
        float cylinderRadius = 0.0f;
        bool cylinder = false;
        bool fake = false;
        int team = 0;
    };
    std::array<Body, Battle::kUnitSlots> units{};
    float unitReach = 0.0f;   // the largest reach of a unit's body
    float bulletReach = 0.0f; // the largest radius of a destroyable bullet

    void take(const Battle &battle);
};

// Tests the step of bullet `index` from `from` to where it is now, in order: standing
// asteroids (unless it ignores them), units other than its source, destroyable bullets of
// other sources, then the asteroid field. The first that stops it is returned; the bullet
// itself is left as it was, the asteroid or bullet it wore down is not. `map` may be null.
BulletHit bulletHits(Battle &battle, GameMap *map, int index, const CVec3 &from, const PassBodies &bodies,
                     const MotionHooks &motionHooks, const CombatHooks &combatHooks);
