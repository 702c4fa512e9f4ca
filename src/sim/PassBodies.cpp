#include "sim/PassBodies.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "sim/MotionHooks.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

void PassBodies::take(const Battle &battle, const GameMap *map, const MotionHooks &hooks, float dt)
{
    takeUnits(battle, dt);
    takeShots(battle, dt);
    takeRocks(map, hooks);
}

void PassBodies::takeUnits(const Battle &battle, float dt)
{
    const CSpatialGrid &grid = battle.contactGrid;
    const size_t cells = size_t(std::max(grid.columns, 0)) * size_t(std::max(grid.rows, 0));
    bodies.clear();
    bodies.reserve(Battle::kUnitSlots);
    cellStart.assign(cells + 1, 0);
    unitReach = 0.0f;
    for (size_t cell = 0; cell < cells; ++cell) {
        cellStart[cell] = int(bodies.size());
        const int column = int(cell / size_t(grid.rows)), row = int(cell % size_t(grid.rows));
        // The count bound only guards against a chain broken into a loop.
        int count = 0;
        for (int index = grid.cellHead(column, row); index >= 0 && count < Battle::kUnitSlots;
             index = grid.next(index), ++count) {
            const Unit *u = battle.unit(index);
            const UnitDefinition *d = u ? unitDefinition(battle, *u) : nullptr;
            if (!d)
                continue;
            Body body;
            body.unit = index;
            body.centre = CVec3(u->x, u->y, u->z);
            body.radius = d->radius;
            body.cylinder = d->cylinderjudge;
            body.cylinderRadius = d->cylinderradius;
            body.fake = d->fake;
            body.team = u->team;
            // The capsule's contact may lie its radius beyond either segment's end.
            body.reach = d->cylinderjudge ? d->radius + 3.0f * d->cylinderradius : d->radius;
            if (d->cylinderjudge) {
                const CVec3 half = forwardVector(u->a, u->b).scaled(d->radius);
                body.tail = body.centre.minus(half);
                body.nose = body.centre.plus(half);
                body.axis = body.nose.minus(body.tail);
                const float along = body.axis.dot(body.axis);
                body.axisInverse = along > 0.0f ? 1.0f / along : 0.0f;
            }
            unitReach = std::max(unitReach, body.reach);
            bodies.push_back(body);
        }
    }
    cellStart[cells] = int(bodies.size());

    bodyBalls.clear(bodies.size());
    for (const Body &body : bodies)
        bodyBalls.add(body.centre, body.reach);
    bodyBalls.close();
    listNearBodies(battle, dt);
}

void PassBodies::listNearBodies(const Battle &battle, float dt)
{
    // Most bullets' steps: at the fastest type's speeds, with a little room for what a bullet
    // carries along from its unit.
    float speed = 0.0f;
    for (int type = 0; battle.definitions && type < battle.definitions->bulletCount(); ++type) {
        const BulletDefinition *d = battle.definitions->bullet(type);
        speed = std::max({speed, std::fabs(d->initspeed), std::fabs(d->maxspeed) + std::fabs(d->accerlation * dt)});
    }
    nearStep = speed * std::fabs(dt) * 1.01f + 1.0f;

    const CSpatialGrid &grid = battle.contactGrid;
    const int columns = std::max(grid.columns, 0), rows = std::max(grid.rows, 0);
    const size_t cells = size_t(columns) * size_t(rows);
    const float size = grid.cellSize;
    // The cells whose lists have each body: its own and those of the eight round it that its
    // reach, carried on by a step, comes to. A cell spans its column's and row's coordinates
    // from `size` times its number on; the grid truncates a coordinate before it divides, so
    // a cell's points (and the body's centre) lie up to 1 beyond, and the slack covers the
    // rounding.
    nearSpans.resize(bodies.size());
    nearStart.assign(cells + 1, 0);
    for (size_t cell = 0; cell < cells; ++cell) {
        const int column = int(cell / size_t(rows)), row = int(cell % size_t(rows));
        for (int i = cellStart[cell]; i < cellStart[cell + 1]; ++i) {
            const Body &body = bodies[size_t(i)];
            const float r = (body.reach + nearStep) * 1.01f + 1e-2f + 1.0f;
            Span &span = nearSpans[size_t(i)];
            span.c0 = column > 0 && body.centre.x - r <= float(column) * size ? column - 1 : column;
            span.c1 = column + 1 < columns && body.centre.x + r >= float(column + 1) * size ? column + 1 : column;
            span.r0 = row > 0 && body.centre.y - r <= float(row) * size ? row - 1 : row;
            span.r1 = row + 1 < rows && body.centre.y + r >= float(row + 1) * size ? row + 1 : row;
            for (int c = span.c0; c <= span.c1; ++c)
                for (int w = span.r0; w <= span.r1; ++w)
                    ++nearStart[size_t(c) * size_t(rows) + size_t(w) + 1];
        }
    }
    // The lists in fours: the cells' counts become their first fours.
    nearCount.assign(cells, 0);
    for (size_t cell = 0; cell < cells; ++cell)
        nearStart[cell + 1] = nearStart[cell] + (nearStart[cell + 1] + 3) / 4;
    // Every place is written below, a body's or an empty one: the fours kept from the last pass
    // need no clearing first.
    nearFours.resize(size_t(nearStart[cells]));
    // Body after body, so that each list keeps the bodies' order.
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Body &body = bodies[i];
        const Span &span = nearSpans[i];
        for (int c = span.c0; c <= span.c1; ++c)
            for (int w = span.r0; w <= span.r1; ++w) {
                const size_t cell = size_t(c) * size_t(rows) + size_t(w);
                const int place = nearCount[cell]++;
                NearFour &four = nearFours[size_t(nearStart[cell] + place / 4)];
                const int k = place % 4;
                four.x[k] = body.centre.x;
                four.y[k] = body.centre.y;
                four.z[k] = body.centre.z;
                four.reach[k] = body.reach;
                // A sphere's axis reach is no number: the axis question never turns it away.
                four.tailX[k] = body.cylinder ? body.tail.x : 0.0f;
                four.tailY[k] = body.cylinder ? body.tail.y : 0.0f;
                four.tailZ[k] = body.cylinder ? body.tail.z : 0.0f;
                four.axisX[k] = body.cylinder ? body.axis.x : 0.0f;
                four.axisY[k] = body.cylinder ? body.axis.y : 0.0f;
                four.axisZ[k] = body.cylinder ? body.axis.z : 0.0f;
                four.inverse[k] = body.cylinder ? body.axisInverse : 0.0f;
                four.across[k] = body.cylinder ? 3.0f * body.cylinderRadius : std::numeric_limits<float>::quiet_NaN();
                four.apart[k] = body.cylinder ? std::fabs(body.cylinderRadius) * 1.01f + 1e-3f
                                              : std::numeric_limits<float>::quiet_NaN();
                four.body[k] = int(i);
            }
    }
    // The places after each list's last body: no number for a centre, near nothing.
    for (size_t cell = 0; cell < cells; ++cell)
        for (int place = nearCount[cell]; place < 4 * (nearStart[cell + 1] - nearStart[cell]); ++place) {
            NearFour &four = nearFours[size_t(nearStart[cell] + place / 4)];
            const int k = place % 4;
            four.x[k] = std::numeric_limits<float>::quiet_NaN();
            four.y[k] = four.z[k] = four.reach[k] = 0.0f;
            four.tailX[k] = four.tailY[k] = four.tailZ[k] = 0.0f;
            four.axisX[k] = four.axisY[k] = four.axisZ[k] = four.inverse[k] = 0.0f;
            four.across[k] = four.apart[k] = 0.0f;
            four.body[k] = -1;
        }
}

void PassBodies::takeShots(const Battle &battle, float dt)
{
    bulletReach = 0.0f;
    for (int type = 0; battle.definitions && type < battle.definitions->bulletCount(); ++type) {
        const BulletDefinition *d = battle.definitions->bullet(type);
        if (d->destroyable)
            bulletReach = std::max(bulletReach, d->radius);
    }
    const CSpatialGrid &grid = battle.bulletGrid;
    const size_t cells = size_t(std::max(grid.columns, 0)) * size_t(std::max(grid.rows, 0));
    shots.clear();
    shots.reserve(size_t(battle.bullets.count()));
    shotBalls.clear(size_t(battle.bullets.count()));
    shotStart.assign(cells + 1, 0);
    for (size_t cell = 0; cell < cells; ++cell) {
        shotStart[cell] = int(shots.size());
        const int column = int(cell / size_t(grid.rows)), row = int(cell % size_t(grid.rows));
        // The count bound only guards against a chain broken into a loop.
        int count = 0;
        for (int index = grid.cellHead(column, row); index >= 0 && count < Battle::kBulletSlots;
             index = grid.next(index), ++count) {
            const Bullet *o = battle.bullets.get(index);
            const BulletDefinition *d = o && battle.definitions ? battle.definitions->bullet(o->definition) : nullptr;
            float reach = std::numeric_limits<float>::infinity();
            if (o && d) {
                // Its own step may come first: at most its speed after the step (which stays
                // within its speed and acceleration or its type's speeds) and what it carries.
                const float speed = std::max({std::fabs(o->speed) + std::fabs(d->accerlation * dt),
                                              std::fabs(d->initspeed), std::fabs(d->maxspeed)});
                const float carried = d->inertia ? o->carried.length() : 0.0f;
                // The slack covers rounding, which far from the origin grows with the
                // coordinates.
                const float rounding = (std::fabs(o->x) + std::fabs(o->y) + std::fabs(o->z)) * 1e-6f;
                const float flown = (speed + carried) * std::fabs(dt) * 1.01f + 1e-3f + rounding;
                // What cannot be bounded is always asked about.
                if (d->radius + flown < std::numeric_limits<float>::infinity())
                    reach = d->radius + flown;
            }
            shots.push_back(index);
            shotBalls.add(o ? o->position() : CVec3(), reach);
        }
    }
    shotStart[cells] = int(shots.size());
    shotBalls.close();
}

void PassBodies::takeRocks(const GameMap *map, const MotionHooks &hooks)
{
    rocks.clear();
    rockStart.clear();
    rocksAround.clear();
    rockBalls.clear(0);
    if (!map) {
        rockBalls.close();
        return;
    }
    const AsteroidGrid &grid = map->fineGrid;
    const std::vector<Asteroid> &standing = map->fixedAsteroids;
    const size_t cells = size_t(std::max(grid.header.columns, 0)) * size_t(std::max(grid.header.rows, 0));
    rockStart.assign(cells + 1, 0);
    for (size_t cell = 0; cell < cells; ++cell) {
        rockStart[cell] = int(rocks.size());
        // The step bound only guards against a chain that was broken by hand.
        size_t steps = 0;
        for (int i = cell < grid.head.size() ? grid.head[cell] : -1;
             i >= 0 && size_t(i) < standing.size() && steps <= standing.size(); i = standing[size_t(i)].next, ++steps) {
            const Asteroid &s = standing[size_t(i)];
            rocks.push_back({CVec3(s.x, s.y, s.z), hooks.radiusOf(s.model), i});
        }
    }
    rockStart[cells] = int(rocks.size());
    rockBalls.clear(rocks.size());
    for (const Rock &rock : rocks)
        rockBalls.add(rock.centre, rock.radius);
    rockBalls.close();

    const int columns = std::max(grid.header.columns, 0), rows = std::max(grid.header.rows, 0);
    rocksAround.assign(cells, false);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const size_t cell = size_t(c) * size_t(rows) + size_t(r);
            if (rockStart[cell] == rockStart[cell + 1])
                continue;
            for (int ac = std::max(c - 1, 0); ac <= std::min(c + 1, columns - 1); ++ac)
                for (int ar = std::max(r - 1, 0); ar <= std::min(r + 1, rows - 1); ++ar)
                    rocksAround[size_t(ac) * size_t(rows) + size_t(ar)] = true;
        }
}
