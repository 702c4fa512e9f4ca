#pragma once

#include "math/CVec3.h"
#include "sim/Battle.h"
#include "sim/BulletNearBalls.h"

#include <vector>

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

// What bullets can meet, taken once a pass (units do not move during it and no grid is
// rebuilt): the bodies of the units in the contact grid, the destroyable bullets of the
// bullet grid and the standing asteroids of the map's fine grid, each cell after cell and in
// each cell in the grid's own order. A bullet then reads the few records of each column in
// range in a row, instead of following the grids' chains through the whole tables, and meets
// them in the same order as before. A bullet looks only as far round as the largest body
// reaches (never beyond the one cell the rules allow).
struct PassBodies {
    struct Body {
        CVec3 centre;
        float reach = 0.0f; // how far from the centre a step can touch it
        float radius = 0.0f;
        CVec3 half; // half the axis of a cylinder body: its radius along its forward direction
        float cylinderRadius = 0.0f;
        int unit = -1;
        int team = 0;
        bool cylinder = false;
        bool fake = false;
    };
    std::vector<Body> bodies;
    std::vector<int> cellStart; // per cell of the contact grid, its first body; one more at the end
    NearBalls bodyBalls;        // the bodies' centres and reaches once more, in the same order
    float unitReach = 0.0f;     // the largest reach of a unit's body
    // The destroyable bullets of the bullet grid, cell after cell in the grid's order, and
    // balls round where each stood as the pass began that reach as far as its radius and the
    // most its own step can carry it. Whether it still flies and where it is now are read
    // from the table when a bullet comes near: they move and are shot down during the pass.
    std::vector<int> shots;
    std::vector<int> shotStart; // per cell of the bullet grid, its first shot; one more at the end
    NearBalls shotBalls;
    float bulletReach = 0.0f; // the largest radius of a destroyable bullet
    // The standing asteroids chained in the map's fine grid, with the radius of each asked of
    // its model once instead of for every bullet near it. Whether one still stands is read
    // from the map when a bullet comes near: bullets wear them down during the pass.
    struct Rock {
        CVec3 centre;
        float radius = 0.0f;
        int index = -1; // in the map's standing asteroids
    };
    std::vector<Rock> rocks;
    std::vector<int> rockStart; // per cell of the fine grid, its first rock; one more at the end
    // Per cell of the fine grid, whether any rock lies in it or the cells round it: most
    // bullets fly where there is none and need look no further.
    std::vector<bool> rocksAround;

    // For a pass of `dt` steps. `map` may be null; the bullets are then tested against no
    // asteroid.
    void take(const Battle &battle, const GameMap *map, const MotionHooks &hooks, float dt);

private:
    void takeUnits(const Battle &battle);
    void takeShots(const Battle &battle, float dt);
    void takeRocks(const GameMap *map, const MotionHooks &hooks);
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
