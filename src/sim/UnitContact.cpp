#include "sim/UnitContact.h"

#include "data/UnitDefinition.h"
#include "math/Angles.h"
#include "math/SegmentTests.h"
#include "sim/Battle.h"
#include "sim/MotionConstants.h"
#include "sim/MotionHooks.h"
#include "sim/Sight.h"
#include "sim/UnitMotion.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTerrainLooks = 6;
// Asteroids this tough (the substitute model's) never break.
constexpr float kUnbreakable = 99999.0f;
// The share of a bounce that goes into the inertial velocity.
constexpr float kBounceShare = 0.25f;

bool hasTerrain(const GameMap &map)
{
    return map.columns > 0 && map.rows > 0 && map.cellSize > 0.0f
           && map.terrain.cellCount() >= size_t(map.columns) * map.rows;
}

// The asteroid channel under a point; off the map counts as a full field. Only that channel
// is read: the terrain is far larger than the caches.
float fieldDensity(const GameMap &map, double x, double y)
{
    const double column = x / map.cellSize, row = y / map.cellSize;
    if (!(column >= 0.0 && row >= 0.0 && column < double(map.columns) && row < double(map.rows)))
        return 1.0f;
    return map.terrain.value(size_t(unsigned(column)) * map.rows + unsigned(row), 0);
}

CVec3 positionOf(const Unit &u)
{
    return {u.x, u.y, u.z};
}

// A unit's directions as the contact pass reads them: its yaw and pitch do not change during
// the pass, and a sine and a cosine of each are dear, so they are taken once a unit instead of
// once for every question. The vectors are those of forwardVector, rightVector and
// drivenVelocity, bit for bit.
struct Frame {
    double sinYaw = 0.0, cosYaw = 1.0; // of the yaw in radians, for the terrain looks
    CVec3 forward, right;
    CVec3 velocity; // driven

    explicit Frame(const Unit &u)
    {
        // The kept sines: the unit's last motion step and its pilot asked for these angles.
        double sinPitch, cosPitch;
        sineCosineOfDegrees(u.a, &sinYaw, &cosYaw);
        sineCosineOfDegrees(u.b, &sinPitch, &cosPitch);
        forward = {static_cast<float>(-sinYaw * cosPitch), static_cast<float>(cosYaw * cosPitch),
                   static_cast<float>(sinPitch)};
        right = {static_cast<float>(cosYaw), static_cast<float>(sinYaw), 0.0f};
        velocity = forward.scaled(u.speed + u.turbo);
        velocity.add(right.scaled(u.strafespeed + u.roll));
    }
};

// The axis a unit that asks for the cylinder test collides along: through its centre, its
// radius forwards and backwards.
void cylinderAxis(const Unit &u, const UnitDefinition &d, const CVec3 &forward, CVec3 *p, CVec3 *q)
{
    const CVec3 centre = positionOf(u);
    const CVec3 half = forward.scaled(d.radius);
    *p = centre.minus(half);
    *q = centre.plus(half);
}

// How far apart two units' centres can be while their bodies touch: the sum of their radii,
// a cylinder's counting as its half axis and its cylinder radius. Two cylinders' capsule test
// accepts closest points up to their summed cylinder radii beyond either end of both axes
// (see segmentHitsSegment): there each cylinder radius counts three times.
float touchingReach(const UnitDefinition &d, const UnitDefinition &od)
{
    const float axis = std::fabs(d.radius), otherAxis = std::fabs(od.radius);
    if (d.cylinderjudge && od.cylinderjudge)
        return axis + otherAxis + 3.0f * (d.cylinderradius + od.cylinderradius);
    if (d.cylinderjudge)
        return axis + d.cylinderradius + od.radius;
    if (od.cylinderjudge)
        return otherAxis + od.cylinderradius + d.radius;
    return d.radius + od.radius;
}

// `at` is the other unit's position.
bool unitsTouch(const Unit &u, const UnitDefinition &d, const Frame &frame, const Unit &o, const CVec3 &at,
                const UnitDefinition &od)
{
    // Most neighbours are far: two balls that cannot meet spare the other unit's directions
    // and the exact test. The slack keeps rounding from turning away what the test would hit;
    // what is not a number is left to the test.
    const CVec3 gap = at.minus(positionOf(u));
    const float reach = touchingReach(d, od) * 1.01f + 1e-2f;
    if (gap.dot(gap) > reach * reach)
        return false;
    CVec3 p, q, op, oq;
    if (d.cylinderjudge && od.cylinderjudge) {
        cylinderAxis(u, d, frame.forward, &p, &q);
        cylinderAxis(o, od, forwardVector(o.a, o.b), &op, &oq);
        return segmentHitsSegment(p, q, op, oq, d.cylinderradius + od.cylinderradius, nullptr);
    }
    if (d.cylinderjudge) {
        cylinderAxis(u, d, frame.forward, &p, &q);
        return segmentHitsSphere(p, q, at, d.cylinderradius + od.radius, nullptr);
    }
    if (od.cylinderjudge) {
        cylinderAxis(o, od, forwardVector(o.a, o.b), &op, &oq);
        return segmentHitsSphere(op, oq, positionOf(u), od.cylinderradius + d.radius, nullptr);
    }
    return gap.length() < d.radius + od.radius;
}

// The strength of a bounce: at least 1 / mass, so that a light unit always bounces back at its
// full speed, but never more than the speed it drives with; a unit standing still is not thrown.
float bounce(float impulse, float mass, float speed)
{
    return std::min(std::max(impulse, 1.0f / mass), speed);
}

void avoidTerrain(Unit &u, const UnitDefinition *d, const Frame &frame, const GameMap &map)
{
    if (!d || !hasTerrain(map))
        return;
    const double rightX = frame.cosYaw, rightY = frame.sinYaw;
    const double frontX = -frame.sinYaw, frontY = frame.cosYaw;
    double reach = 4.0 * (double(d->radius) + d->maxspeed);
    for (int look = 0; look < kTerrainLooks; ++look, reach *= 2.0) {
        const float right = fieldDensity(map, u.x + rightX * reach, u.y + rightY * reach);
        const float front = fieldDensity(map, u.x + frontX * reach, u.y + frontY * reach);
        const float left = fieldDensity(map, u.x - rightX * reach, u.y - rightY * reach);
        const float back = fieldDensity(map, u.x - frontX * reach, u.y - frontY * reach);
        if (front > back) {
            u.fd = false;
            u.bk = true;
        } else if (front < back) {
            u.fd = true;
            u.bk = false;
        }
        const bool inField = right > 0.0f && front > 0.0f && left > 0.0f && back > 0.0f;
        // Inside a field every way is blocked; only a farther look can tell which way is out.
        if (!inField && !(front > back)) {
            if (right < left)
                u.rt = true;
            else if (right > left)
                u.lt = true;
        }
        if (!inField)
            break;
        u.damping = true;
    }
}

void asteroidContact(Unit &u, const UnitDefinition *definition, const Frame &frame, GameMap &map,
                     const MotionHooks &hooks)
{
    const AsteroidGrid &grid = map.fineGrid;
    const GridHeader &cells = grid.header;
    if (!definition || grid.head.empty() || !(cells.cellSize > 0.0f))
        return;
    const UnitDefinition &d = *definition;
    std::vector<Asteroid> &standing = map.fixedAsteroids;

    const CVec3 centre = positionOf(u);
    CVec3 p, q;
    if (d.cylinderjudge)
        cylinderAxis(u, d, frame.forward, &p, &q);
    const CVec3 v = frame.velocity;
    const float speed = v.length();
    const float m = d.mass;
    const bool movable = m < kImmovableMass;
    const CVec3 right = frame.right;
    // How far from its centre the body reaches: the axis' half length and the cylinder's radius.
    const float bodyReach = d.cylinderjudge ? d.radius + d.cylinderradius : d.radius;

    const double column = std::floor(double(u.x) / cells.cellSize), row = std::floor(double(u.y) / cells.cellSize);
    // The cell and the eight round it, those in the grid; none when the unit is more than a
    // cell outside it (or nowhere), which also keeps the whole numbers below in range.
    if (!(column >= -1.0 && column <= double(cells.columns) && row >= -1.0 && row <= double(cells.rows)))
        return;
    const int c0 = std::max(int(column) - 1, 0), c1 = std::min(int(column) + 1, cells.columns - 1);
    const int r0 = std::max(int(row) - 1, 0), r1 = std::min(int(row) + 1, cells.rows - 1);
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            const size_t cell = size_t(c) * size_t(cells.rows) + size_t(r);
            // The step bound only guards against a chain that was broken by hand.
            size_t steps = 0;
            for (int i = grid.head[cell]; i >= 0 && size_t(i) < standing.size() && steps <= standing.size();
                 i = standing[size_t(i)].next, ++steps) {
                Asteroid &s = standing[size_t(i)];
                if (!(s.durability > 0.0f))
                    continue;
                const CVec3 at(s.x, s.y, s.z);
                const float radius = hooks.radiusOf(s.model);
                // Most rocks in the nine cells are far: a ball round the body turns them away
                // before the exact test (with slack for rounding; what is not a number goes on to it).
                const CVec3 gap = at.minus(centre);
                const float near = (radius + bodyReach) * 1.01f + 1e-2f;
                if (gap.dot(gap) > near * near)
                    continue;
                const bool touching = d.cylinderjudge ? segmentHitsSphere(p, q, at, radius + d.cylinderradius, nullptr)
                                                      : at.minus(centre).length() < radius + d.radius;
                if (!touching)
                    continue;
                const CVec3 n = at.minus(centre).normalized();
                const float along = v.dot(n);
                const float j = bounce(2.0f * speed * along, m, speed);
                if (movable) {
                    u.sx -= n.x * j * kBounceShare;
                    u.sy -= n.y * j * kBounceShare;
                    u.sz -= n.z * j * kBounceShare;
                    // A glancing hit spins the unit away from the rock.
                    const float e = (1.0f - along) * 0.5f;
                    u.sa += right.dot(n) > 0.0f ? e * j : -e * j;
                    u.sb -= e * j;
                }
                if (s.durability < kUnbreakable) {
                    s.durability -= m * j;
                    // The drawn asteroid is the one this standing copy was made from; it breaks
                    // with it.
                    if (s.fixedIndex >= 0 && size_t(s.fixedIndex) < map.asteroids.size()
                        && map.asteroids[size_t(s.fixedIndex)].fixedIndex == i)
                        map.asteroids[size_t(s.fixedIndex)].durability = s.durability;
                    if (s.durability <= 0.0f && hooks.asteroidDestroyed)
                        hooks.asteroidDestroyed(s);
                }
            }
        }
    }
}

void unitsContact(const Battle &battle, int index, Unit &u, const UnitDefinition *definition, const Frame &frame,
                  const SightBoard *board)
{
    if (!definition || !(definition->mass < kImmovableMass))
        return;
    const UnitDefinition &d = *definition;
    const float m = d.mass;
    const CVec3 centre = positionOf(u);
    const CVec3 v = frame.velocity;
    const float speed = v.length();
    const CVec3 up(0.0f, 0.0f, 1.0f);
    const CVec3 right = frame.right;

    const auto push = [&](int other, const CVec3 &at, const UnitDefinition *od) {
        // Two units on exactly the same spot have no direction to push each other in.
        if (other == index || !od || od->fake || (at.x == u.x && at.y == u.y && at.z == u.z))
            return;
        if (!unitsTouch(u, d, frame, battle.units[size_t(other)], at, *od))
            return;
        const CVec3 r = at.minus(centre).normalized();
        const float along = v.dot(r);
        const float j = bounce(speed * along * (m + od->mass) / m, m, speed);
        u.sx -= r.x * j * kBounceShare;
        u.sy -= r.y * j * kBounceShare;
        u.sz -= r.z * j * kBounceShare;
        const float e = (1.0f - along) * 0.5f;
        const float turn = r.cross(up).dot(v);
        if (turn > 0.0f)
            u.sa -= e * j;
        else if (turn < 0.0f)
            u.sa += e * j;
        const float tilt = r.cross(right).dot(v);
        if (tilt > 0.0f)
            u.sb += e * j;
        else if (tilt < 0.0f)
            u.sb -= e * j;
    };
    const CSpatialGrid &grid = battle.contactGrid;
    if (board) {
        // The board holds the grid's cells in its order, each cell's units in the order of its
        // list: the same units in the same order as the walk below, packed.
        grid.forEachColumnInRange(u.x, u.y, grid.cellSize, [&](size_t first, size_t last) {
            for (int k = board->start[first], end = board->start[last + 1]; k < end; ++k)
                push(board->unit[size_t(k)], CVec3(board->x[size_t(k)], board->y[size_t(k)], board->z[size_t(k)]),
                     board->definition[size_t(k)]);
        });
        return;
    }
    grid.forEachInRange(u.x, u.y, grid.cellSize, [&](int other) {
        const Unit *o = battle.unit(other);
        if (o)
            push(other, positionOf(*o), unitDefinition(battle, *o));
    });
}

// Asks the memory for the terrain cells of a unit's first look, so that they have arrived when
// its turn comes: the terrain is far larger than the caches and each unit looks somewhere
// else. The direction is that of the nearest whole degree, taken from a table; a cell missed
// by the rounding costs only the wait this would have spared. Only a hint; it changes nothing.
void prefetchLooks(const Battle &battle, int index, const GameMap &map)
{
    const Unit *u = battle.unit(index);
    const UnitDefinition *d = u ? unitDefinition(battle, *u) : nullptr;
    if (!d || !hasTerrain(map) || !map.terrain.holdsBytes() || !(u->a >= 0.0f && u->a < 359.5f))
        return;
    const CVec3 front = forwardVectorOfWholeDegrees(int(u->a + 0.5f), 0);
    const float reach = 4.0f * (d->radius + d->maxspeed);
    const float dx[4] = {front.y, front.x, -front.y, -front.x}, dy[4] = {-front.x, front.y, front.x, -front.y};
    for (int look = 0; look < 4; ++look) {
        const float column = (u->x + dx[look] * reach) / map.cellSize, row = (u->y + dy[look] * reach) / map.cellSize;
        if (column >= 0.0f && row >= 0.0f && column < float(map.columns) && row < float(map.rows))
            __builtin_prefetch(map.terrain.bytes() + (size_t(column) * map.rows + size_t(row)) * kTerrainChannels);
    }
}

} // namespace

void avoidTerrain(Battle &battle, int index, const GameMap &map)
{
    if (Unit *u = battle.unit(index))
        avoidTerrain(*u, unitDefinition(battle, *u), Frame(*u), map);
}

void asteroidContact(Battle &battle, int index, GameMap &map, const MotionHooks &hooks)
{
    if (Unit *u = battle.unit(index))
        asteroidContact(*u, unitDefinition(battle, *u), Frame(*u), map, hooks);
}

void unitsContact(Battle &battle, int index)
{
    if (Unit *u = battle.unit(index))
        unitsContact(battle, index, *u, unitDefinition(battle, *u), Frame(*u), nullptr);
}

void unitContactStep(Battle &battle, int index, GameMap &map, const MotionHooks &hooks)
{
    unitContactStep(battle, index, map, hooks, nullptr);
}

void unitContactStep(Battle &battle, int index, GameMap &map, const MotionHooks &hooks, const SightBoard *board)
{
    Unit *u = battle.unit(index);
    const UnitDefinition *d = u ? unitDefinition(battle, *u) : nullptr;
    if (!d)
        return;
    // The tick walks the units in the table's order: the next one's terrain is asked for now.
    prefetchLooks(battle, u->next, map);
    // None of the three parts turns the unit or changes its speeds: one frame serves them all.
    const Frame frame(*u);
    avoidTerrain(*u, d, frame, map);
    asteroidContact(*u, d, frame, map, hooks);
    unitsContact(battle, index, *u, d, frame, board);
}
