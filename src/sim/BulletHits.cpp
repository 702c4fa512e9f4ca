#include "sim/BulletHits.h"

#include "data/AttributeRepository.h"
#include "math/SegmentTests.h"
#include "sim/Battle.h"
#include "sim/CombatHooks.h"
#include "sim/MotionConstants.h"
#include "sim/MotionHooks.h"
#include "world/map/GameMap.h"

#include <cmath>

namespace {

// Asteroids this tough (the substitute model's) never break.
constexpr float kUnbreakable = 99999.0f;
// The asteroid field stops a bullet when a draw of 0 … 499 falls below 25 × its density.
constexpr int kFieldDraw = 500;
constexpr float kFieldStop = 25.0f;

bool hitAsteroid(GameMap &map, const Bullet &b, const BulletDefinition &d, const CVec3 &from, const MotionHooks &hooks,
                 BulletHit *hit)
{
    const AsteroidGrid &grid = map.fineGrid;
    const GridHeader &cells = grid.header;
    if (d.ignoreasteroid || grid.head.empty() || !(cells.cellSize > 0.0f))
        return false;
    std::vector<Asteroid> &standing = map.fixedAsteroids;
    const CVec3 to = b.position();
    const double column = std::floor(double(b.x) / cells.cellSize), row = std::floor(double(b.y) / cells.cellSize);
    for (double c = column - 1.0; c <= column + 1.0; c += 1.0) {
        for (double r = row - 1.0; r <= row + 1.0; r += 1.0) {
            if (c < 0.0 || r < 0.0 || c >= double(cells.columns) || r >= double(cells.rows))
                continue;
            const size_t cell = size_t(c) * size_t(cells.rows) + size_t(r);
            if (cell >= grid.head.size())
                continue;
            // The step bound only guards against a chain that was broken by hand.
            size_t steps = 0;
            for (int i = grid.head[cell]; i >= 0 && size_t(i) < standing.size() && steps <= standing.size();
                 i = standing[size_t(i)].next, ++steps) {
                Asteroid &s = standing[size_t(i)];
                CVec3 point;
                if (!(s.durability > 0.0f)
                    || !segmentHitsSphere(from, to, CVec3(s.x, s.y, s.z), hooks.radiusOf(s.model), &point))
                    continue;
                if (s.durability < kUnbreakable) {
                    s.durability -= d.attack;
                    // The drawn asteroid this standing copy was made from breaks with it.
                    if (s.fixedIndex >= 0 && size_t(s.fixedIndex) < map.asteroids.size()
                        && map.asteroids[size_t(s.fixedIndex)].fixedIndex == i)
                        map.asteroids[size_t(s.fixedIndex)].durability = s.durability;
                    if (s.durability <= 0.0f && hooks.asteroidDestroyed)
                        hooks.asteroidDestroyed(s);
                }
                hit->kind = BulletHit::Asteroid;
                hit->point = point;
                return true;
            }
        }
    }
    return false;
}

// Whether the unit's body meets the step: a sphere of its radius, or for units that ask for
// it a capsule of `cylinderradius` around its axis (its radius forwards and backwards).
bool meetsUnit(const Unit &u, const UnitDefinition &d, const CVec3 &from, const CVec3 &to, CVec3 *point)
{
    const CVec3 centre(u.x, u.y, u.z);
    if (!d.cylinderjudge)
        return segmentHitsSphere(from, to, centre, d.radius, point);
    const CVec3 half = forwardVector(u.a, u.b).scaled(d.radius);
    return segmentHitsSegment(from, to, centre.minus(half), centre.plus(half), d.cylinderradius, point);
}

bool hitUnit(const Battle &battle, const Bullet &b, const CVec3 &from, BulletHit *hit)
{
    const CVec3 to = b.position();
    const Unit *source = battle.unit(b.source);
    const CSpatialGrid &grid = battle.contactGrid;
    bool found = false;
    grid.forEachInRange(b.x, b.y, grid.cellSize, [&](int index) {
        const Unit *u = index == b.source ? nullptr : battle.unit(index);
        const UnitDefinition *d = u ? unitDefinition(battle, *u) : nullptr;
        if (!d)
            return;
        // A dummy stands in the way of nobody's shots but the enemy's.
        if (d->fake && source && source->team == u->team)
            return;
        CVec3 point;
        if (!meetsUnit(*u, *d, from, to, &point))
            return;
        // The last unit found is the one hit.
        hit->kind = BulletHit::Unit;
        hit->unit = index;
        hit->point = point;
        found = true;
    });
    return found;
}

bool hitBullet(Battle &battle, int index, const Bullet &b, const BulletDefinition &d, const CVec3 &from,
               const CombatHooks &hooks, BulletHit *hit)
{
    const CVec3 to = b.position();
    const CSpatialGrid &grid = battle.bulletGrid;
    bool found = false;
    grid.forEachInRange(b.x, b.y, grid.cellSize, [&](int other) {
        Bullet *o = found || other == index ? nullptr : battle.bullets.get(other);
        const BulletDefinition *od = o ? battle.definitions->bullet(o->definition) : nullptr;
        // A bullet already stopped this tick is out of the way; a unit's shots pass each other.
        if (!od || !(o->life > 0.0f) || (b.source >= 0 && o->source == b.source))
            return;
        CVec3 point;
        if (!segmentHitsSphere(from, to, o->position(), od->radius, &point))
            return;
        o->strength -= d.attack;
        if (o->strength <= 0.0f) {
            o->life = 0.0f;
            const CVec3 heading = forwardVector(o->yaw, o->pitch);
            hooks.effect(od->bingogeffect, o->position(), heading);
            hooks.sound(od->bingoaeffect, o->position(), heading.scaled(o->speed));
        }
        hit->kind = BulletHit::Bullet;
        hit->point = point;
        found = true;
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

BulletHit bulletHits(Battle &battle, GameMap *map, int index, const CVec3 &from, const MotionHooks &motionHooks,
                     const CombatHooks &combatHooks)
{
    BulletHit hit;
    const Bullet *b = battle.bullets.get(index);
    const BulletDefinition *d = b ? battle.definitions->bullet(b->definition) : nullptr;
    if (!d)
        return hit;
    if (map && hitAsteroid(*map, *b, *d, from, motionHooks, &hit))
        return hit;
    if (hitUnit(battle, *b, from, &hit))
        return hit;
    if (hitBullet(battle, index, *b, *d, from, combatHooks, &hit))
        return hit;
    if (map && hitField(battle, *map, *b, &hit))
        return hit;
    return hit;
}
