#pragma once

#include "math/CVec3.h"
#include "sim/BulletNearBalls.h"
#include "sim/BulletNearBodies.h"

#include <vector>

class Battle;
class GameMap;
struct MotionHooks;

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
        // The axis of a cylinder body: its radius either way along its forward direction,
        // from tail to nose, and 1 / its length squared (0 for none), taken once for the
        // many steps that come near it.
        CVec3 tail, nose, axis;
        float axisInverse = 0.0f;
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
    // Per cell of the contact grid, the bodies that a step of at most `nearStep` ending in it
    // can meet: those of the cell and the eight round it whose reach, carried on by such a
    // step, comes to the cell. Each list keeps the bodies' order, so a bullet meets them in
    // the order of the walk over the cells it spares, and asks about a third of the bodies
    // round it. A longer step (or one outside the grid) walks the cells. The lists are kept
    // four bodies to a record, each list padded to whole fours.
    std::vector<int> nearStart;      // per cell, its first four; one more at the end
    std::vector<NearFour> nearFours; // per four, the bodies' balls and axes
    float nearStep = 0.0f;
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
    NearBalls rockBalls;        // the rocks' balls once more, in the same order
    // Per cell of the fine grid, whether any rock lies in it or the cells round it: most
    // bullets fly where there is none and need look no further.
    std::vector<bool> rocksAround;

    // For a pass of `dt` steps. `map` may be null; the bullets are then tested against no
    // asteroid. Taken again, the records keep their room: a record kept from pass to pass
    // takes nothing from the heap once it has grown to the battle's size.
    void take(const Battle &battle, const GameMap *map, const MotionHooks &hooks, float dt);

private:
    // Per body, the columns and rows of the cells whose lists have it.
    struct Span {
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
    };
    std::vector<Span> nearSpans;
    std::vector<int> nearCount; // per cell, the bodies placed in its list so far

    void takeUnits(const Battle &battle, float dt);
    void listNearBodies(const Battle &battle, float dt);
    void takeShots(const Battle &battle, float dt);
    void takeRocks(const GameMap *map, const MotionHooks &hooks);
};
