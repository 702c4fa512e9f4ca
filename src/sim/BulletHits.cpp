#include "sim/BulletHits.h"

#include "data/AttributeRepository.h"
#include "math/SegmentTests.h"
#include "sim/Battle.h"
#include "sim/CombatHooks.h"
#include "sim/MotionConstants.h"
#include "sim/MotionHooks.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Asteroids this tough (the substitute model's) never break.
constexpr float kUnbreakable = 99999.0f;
// The asteroid field stops a bullet when a draw of 0 … 499 falls below 25 × its density.
constexpr int kFieldDraw = 500;
constexpr float kFieldStop = 25.0f;

// The step as a ball around its middle: nothing farther than `reach` plus half the step from
// the middle can touch it. It spares the exact tests for the many bodies far from the step.
struct Step {
    CVec3 from, to, middle;
    float half = 0.0f;
    Step(const CVec3 &p, const CVec3 &q)
        : from(p), to(q), middle(p.plus(q).scaled(0.5f)), half(q.minus(p).length() * 0.5f)
    {}
    bool near(const CVec3 &centre, float reach) const
    {
        const CVec3 d = centre.minus(middle);
        // A little slack, so that rounding never turns away what the exact test would hit.
        const float r = (reach + half) * 1.001f + 1e-3f;
        return d.dot(d) <= r * r;
    }
    // Whether a segment comes within `reach` plus half the step of the middle. A capsule test
    // of radius r only hits where the step, carried on by r at either end, passes within r of
    // the axis carried on by r at either end: within 3 r of the axis itself. For a long body
    // that is a good deal tighter than the ball round its centre.
    // The segment runs from p along `axis`; `inverse` is 1 / its length squared (0 for none).
    bool nearSegment(const CVec3 &p, const CVec3 &axis, float inverse, float reach) const
    {
        const CVec3 d = middle.minus(p);
        const float t = std::clamp(d.dot(axis) * inverse, 0.0f, 1.0f);
        const CVec3 off = d.minus(axis.scaled(t));
        // More slack than near's: the closest point is itself rounded. Only what is surely
        // far is turned away; a body whose axis is not a number is left to the exact test.
        const float r = (reach + half) * 1.01f + 1e-2f;
        return !(off.dot(off) > r * r);
    }
    // How far round the step's end a body of `reach` can touch it, at most `cell`.
    float around(float reach, float cell) const { return std::min(cell, (reach + 2.0f * half) * 1.001f + 1e-3f); }
};

// std::floor of a value well within the range of int. Without SSE 4.1 std::floor is a call
// into the library, and every bullet takes two.
int wholeBelow(double value)
{
    const int whole = int(value);
    return double(whole) > value ? whole - 1 : whole;
}

bool hitAsteroid(GameMap &map, const Bullet &b, const BulletDefinition &d, const Step &step, const PassBodies &bodies,
                 const MotionHooks &hooks, BulletHit *hit)
{
    const GridHeader &cells = map.fineGrid.header;
    if (d.ignoreasteroid || bodies.rocks.empty() || !(cells.cellSize > 0.0f)
        || bodies.rockStart.size() != size_t(cells.columns) * size_t(cells.rows) + 1)
        return false;
    // The cells round the bullet's; none when it is more than a cell outside the grid (or
    // nowhere), which also keeps the whole numbers below in range.
    const double x = double(b.x) / cells.cellSize, y = double(b.y) / cells.cellSize;
    if (!(x >= -1.0 && x < double(cells.columns) + 1.0 && y >= -1.0 && y < double(cells.rows) + 1.0))
        return false;
    const int column = wholeBelow(x), row = wholeBelow(y);
    if (column >= 0 && column < cells.columns && row >= 0 && row < cells.rows
        && !bodies.rocksAround[size_t(column) * size_t(cells.rows) + size_t(row)])
        return false;
    const int c0 = std::max(column - 1, 0), c1 = std::min(column + 1, cells.columns - 1);
    const int r0 = std::max(row - 1, 0), r1 = std::min(row + 1, cells.rows - 1);
    if (r0 > r1)
        return false;
    std::vector<Asteroid> &standing = map.fixedAsteroids;
    // The first rock met stops the bullet.
    const auto meet = [&](size_t i) {
        const PassBodies::Rock &rock = bodies.rocks[i];
        if (size_t(rock.index) >= standing.size())
            return false;
        Asteroid &s = standing[size_t(rock.index)];
        CVec3 point;
        if (!(s.durability > 0.0f) || !segmentHitsSphere(step.from, step.to, rock.centre, rock.radius, &point))
            return false;
        if (s.durability < kUnbreakable) {
            s.durability -= d.attack;
            // The drawn asteroid this standing copy was made from breaks with it.
            if (s.fixedIndex >= 0 && size_t(s.fixedIndex) < map.asteroids.size()
                && map.asteroids[size_t(s.fixedIndex)].fixedIndex == rock.index)
                map.asteroids[size_t(s.fixedIndex)].durability = s.durability;
            if (s.durability <= 0.0f && hooks.asteroidDestroyed)
                hooks.asteroidDestroyed(s);
        }
        hit->kind = BulletHit::Asteroid;
        hit->point = point;
        return true;
    };
    for (int c = c0; c <= c1; ++c) {
        // The cells of a column follow each other: its rocks in range are one run. Most rocks
        // in range are far from the step: that is asked first, of the rocks' own balls, before
        // the map's asteroid is read (it is far from the cache).
        const size_t first = size_t(c) * size_t(cells.rows) + size_t(r0), last = first + size_t(r1 - r0);
        if (bodies.rockBalls.findNear(size_t(bodies.rockStart[first]), size_t(bodies.rockStart[last + 1]), step.middle,
                                      step.half, meet))
            return true;
    }
    return false;
}

// Whether the step's line passes surely farther than `radius` from the line from p along `axis`,
// where the capsule test turns it away first: squared, without its root and quotient, and
// with slack, so that only what is surely apart is turned away. Lines that are parallel (or
// not numbers) are left to the test.
bool linesApart(const Step &step, const CVec3 &p, const CVec3 &axis, float radius)
{
    const CVec3 n = step.to.minus(step.from).cross(axis);
    const float across = p.minus(step.from).dot(n), r = std::fabs(radius) * 1.01f + 1e-3f;
    return double(across) * across > double(r) * r * n.dot(n) * 1.0001 + 1e-12;
}

// Whether the unit's body meets the step: a sphere of its radius, or for units that ask for
// it a capsule of `cylinderradius` around its axis (its radius forwards and backwards). The
// step is already known to be near.
bool meetsBody(const PassBodies::Body &body, const Step &step, CVec3 *point)
{
    if (!body.cylinder)
        return segmentHitsSphere(step.from, step.to, body.centre, body.radius, point);
    if (!step.nearSegment(body.tail, body.axis, body.axisInverse, 3.0f * body.cylinderRadius)
        || linesApart(step, body.tail, body.axis, body.cylinderRadius))
        return false;
    return segmentHitsSegment(step.from, step.to, body.tail, body.nose, body.cylinderRadius, point);
}

// Whether the step meets the body of a unit that may be hit by it, with the point where.
// The step is already known to be near. Asks nothing of the battle that it changes.
// `asked`: the step is known to pass the capsule's first questions too (NearFour::near).
bool meetsUnit(const Battle &battle, const Bullet &b, const PassBodies::Body &body, const Step &step, bool asked,
               CVec3 *point)
{
    if (body.unit == b.source)
        return false;
    // A dummy stands in the way of nobody's shots but the enemy's. The source is looked up
    // only then: its record is far from the cache for most bullets.
    if (body.fake) {
        const Unit *source = battle.unit(b.source);
        if (source && source->team == body.team)
            return false;
    }
    if (asked && body.cylinder)
        return segmentHitsSegment(step.from, step.to, body.tail, body.nose, body.cylinderRadius, point)
               && battle.unit(body.unit);
    return meetsBody(body, step, point) && battle.unit(body.unit);
}

bool hitUnit(const Battle &battle, const Bullet &b, const Step &step, const PassBodies &bodies, BulletHit *hit)
{
    const CSpatialGrid &grid = battle.contactGrid;
    if (bodies.cellStart.size() != size_t(grid.columns) * size_t(grid.rows) + 1)
        return false; // taken from no grid, or from another one
    // Most steps are short and end in the grid: the bodies listed for their cell are all that
    // can be met. The last unit found is the one hit, and finding one changes nothing: the
    // list is asked from its end, and the first met there is the one.
    if (2.0f * step.half <= bodies.nearStep && b.x >= 0.0f && b.y >= 0.0f
        && bodies.nearStart.size() == bodies.cellStart.size()) {
        const int column = grid.cellIndexOf(b.x), row = grid.cellIndexOf(b.y);
        if (column < grid.columns && row < grid.rows) {
            const size_t cell = size_t(column) * size_t(grid.rows) + size_t(row);
            const NearFour *first = bodies.nearFours.data() + bodies.nearStart[cell];
            const CVec3 travel = step.to.minus(step.from);
            for (const NearFour *four = bodies.nearFours.data() + bodies.nearStart[cell + 1]; four != first;) {
                --four;
                for (unsigned near = four->near(step.from, travel, step.middle, step.half); near != 0;) {
                    const int k = 31 - std::countl_zero(near);
                    near &= ~(1u << k);
                    const PassBodies::Body &body = bodies.bodies[size_t(four->body[k])];
                    CVec3 point;
                    if (!meetsUnit(battle, b, body, step, true, &point))
                        continue;
                    hit->kind = BulletHit::Unit;
                    hit->unit = body.unit;
                    hit->point = point;
                    return true;
                }
            }
            return false;
        }
    }
    bool found = false;
    const float around = step.around(bodies.unitReach, grid.cellSize);
    grid.forEachColumnInRange(b.x, b.y, around, [&](size_t first, size_t last) {
        const size_t from = size_t(bodies.cellStart[first]), to = size_t(bodies.cellStart[last + 1]);
        bodies.bodyBalls.forEachNear(from, to, step.middle, step.half, [&](size_t i) {
            const PassBodies::Body &body = bodies.bodies[i];
            CVec3 point;
            if (!meetsUnit(battle, b, body, step, false, &point))
                return;
            hit->kind = BulletHit::Unit;
            hit->unit = body.unit;
            hit->point = point;
            found = true;
        });
    });
    return found;
}

bool hitBullet(Battle &battle, int index, const Bullet &b, const BulletDefinition &d, const Step &step,
               const PassBodies &bodies, const CombatHooks &hooks, BulletHit *hit)
{
    const CSpatialGrid &grid = battle.bulletGrid;
    if (bodies.shotStart.size() != size_t(grid.columns) * size_t(grid.rows) + 1)
        return false; // taken from no grid, or from another one
    bool found = false;
    const float around = step.around(bodies.bulletReach, grid.cellSize);
    grid.forEachColumnInRange(b.x, b.y, around, [&](size_t first, size_t last) {
        const size_t from = size_t(bodies.shotStart[first]), to = size_t(bodies.shotStart[last + 1]);
        bodies.shotBalls.forEachNear(from, to, step.middle, step.half, [&](size_t i) {
            // The first bullet met is the one hit.
            const int other = bodies.shots[i];
            Bullet *o = found || other == index ? nullptr : battle.bullets.get(other);
            // A bullet already stopped this tick is out of the way; a unit's shots pass each other.
            if (!o || !(o->life > 0.0f) || (b.source >= 0 && o->source == b.source))
                return;
            const BulletDefinition *od = battle.definitions->bullet(o->definition);
            CVec3 point;
            if (!od || !step.near(o->position(), od->radius)
                || !segmentHitsSphere(step.from, step.to, o->position(), od->radius, &point))
                return;
            o->strength -= d.attack;
            if (o->strength <= 0.0f) {
                o->life = 0.0f;
                const CVec3 heading = o->heading();
                hooks.effect(od->bingogeffect, o->position(), heading);
                hooks.sound(od->bingoaeffect, o->position(), heading.scaled(o->speed));
            }
            hit->kind = BulletHit::Bullet;
            hit->point = point;
            found = true;
        });
    });
    return found;
}

bool hitField(Battle &battle, const GameMap &map, const Bullet &b, BulletHit *hit)
{
    if (map.columns == 0 || map.rows == 0 || !(map.cellSize > 0.0f)
        || map.terrain.cellCount() < size_t(map.columns) * map.rows)
        return false;
    const double column = double(b.x) / map.cellSize, row = double(b.y) / map.cellSize;
    if (!(column >= 0.0 && row >= 0.0 && column < double(map.columns) && row < double(map.rows)))
        return false;
    const float density = map.cell(unsigned(column), unsigned(row))[0];
    // Open space draws nothing: the field can only stop a bullet where it has asteroids.
    if (!(density > 0.0f) || !(float(battle.random.below(kFieldDraw)) < kFieldStop * density))
        return false;
    hit->kind = BulletHit::Field;
    hit->point = b.position();
    return true;
}

} // namespace

void prefetchFieldCell(const GameMap &map, const Bullet &b, float dt)
{
    // Where the step will most likely end; a guess that misses costs only the wait it would
    // have spared.
    const CVec3 heading = b.heading();
    const float step = b.speed * dt;
    const float x = b.x + heading.x * step, y = b.y + heading.y * step;
    if (!map.terrain.holdsBytes() || !(map.cellSize > 0.0f) || map.terrain.cellCount() < size_t(map.columns) * map.rows)
        return;
    const float column = x / map.cellSize, row = y / map.cellSize;
    if (!(column >= 0.0f && row >= 0.0f && column < float(map.columns) && row < float(map.rows)))
        return;
    const size_t cell = size_t(column) * map.rows + size_t(row);
    if (cell < map.terrain.cellCount())
        __builtin_prefetch(map.terrain.bytes() + cell * kTerrainChannels);
}

BulletHit bulletHits(Battle &battle, GameMap *map, int index, const CVec3 &from, const PassBodies &bodies,
                     const MotionHooks &motionHooks, const CombatHooks &combatHooks)
{
    BulletHit hit;
    const Bullet *b = battle.bullets.get(index);
    const BulletDefinition *d = b ? battle.definitions->bullet(b->definition) : nullptr;
    if (!d)
        return hit;
    const Step step(from, b->position());
    if (map && hitAsteroid(*map, *b, *d, step, bodies, motionHooks, &hit))
        return hit;
    if (hitUnit(battle, *b, step, bodies, &hit))
        return hit;
    if (hitBullet(battle, index, *b, *d, step, bodies, combatHooks, &hit))
        return hit;
    if (map && hitField(battle, *map, *b, &hit))
        return hit;
    return hit;
}
