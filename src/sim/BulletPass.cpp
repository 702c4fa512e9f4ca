#include "sim/BulletPass.h"

#include "sim/Battle.h"
#include "sim/BulletFlight.h"
#include "sim/BulletHits.h"
#include "sim/BulletResolution.h"

#include "data/AttributeRepository.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// How many bullets ahead of the one being worked on the pass asks for terrain cells.
constexpr int kLookAhead = 8;

} // namespace

void rebuildBulletGrid(Battle &battle)
{
    battle.bulletGrid.clear();
    battle.bullets.forEach([&battle](int index, Bullet &b) {
        if (!(b.life > 0.0f)) {
            battle.bullets.remove(index);
            return;
        }
        const BulletDefinition *d = battle.definitions ? battle.definitions->bullet(b.definition) : nullptr;
        if (d && d->destroyable)
            battle.bulletGrid.insert(index, b.x, b.y);
    });
}

bool bulletPass(Battle &battle, GameMap *map, const MotionHooks &motionHooks, const CombatHooks &combatHooks, float dt)
{
    PassBodies bodies;
    return bulletPass(battle, map, motionHooks, combatHooks, dt, bodies);
}

bool bulletPass(Battle &battle, GameMap *map, const MotionHooks &motionHooks, const CombatHooks &combatHooks, float dt,
                PassBodies &bodies)
{
    if (!battle.definitions)
        return false;
    bool locked = false;
    bodies.take(battle, map, motionHooks, dt);
    const BulletPulls pulls(battle.definitions, dt);
    // While a bullet is worked on, the terrain cell of one a few slots ahead is asked for, so
    // that it has arrived when that bullet's turn comes and is still there. The slots ahead
    // are those taken as the pass begins, listed once; one freed since is skipped, one taken
    // since goes without.
    std::array<std::uint16_t, BulletTable::kSlots> taken;
    int count = 0;
    if (map)
        battle.bullets.forEach([&](int index, const Bullet &) { taken[size_t(count++)] = std::uint16_t(index); });
    for (int i = 0; i < std::min(count, kLookAhead); ++i)
        prefetchFieldCell(*map, *battle.bullets.get(taken[size_t(i)]), dt);
    int ahead = 0; // the first listed slot after the bullet being worked on
    battle.bullets.forEach([&](int index, Bullet &b) {
        while (ahead < count && taken[size_t(ahead)] <= index)
            ++ahead;
        if (ahead + kLookAhead - 1 < count)
            if (const Bullet *next = battle.bullets.get(taken[size_t(ahead + kLookAhead - 1)]))
                prefetchFieldCell(*map, *next, dt);
        if (!(b.life > 0.0f))
            return;
        const CVec3 from = b.position();
        bulletStep(battle, index, pulls, combatHooks);
        const BulletHit hit = bulletHits(battle, map, index, from, bodies, motionHooks, combatHooks);
        if (hit.kind != BulletHit::None)
            b.life = 0.0f;
        if (!(b.life > 0.0f)) {
            resolveBullet(battle, index, hit, from, combatHooks);
            return;
        }
        if (b.homing && b.target >= 0 && b.target == battle.playerUnit)
            locked = true;
    });
    return locked;
}
