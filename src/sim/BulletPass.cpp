#include "sim/BulletPass.h"

#include "sim/Battle.h"
#include "sim/BulletFlight.h"
#include "sim/BulletHits.h"
#include "sim/BulletResolution.h"

#include "data/AttributeRepository.h"
#include "world/map/GameMap.h"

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
    if (!battle.definitions)
        return false;
    bool locked = false;
    PassBodies bodies;
    bodies.take(battle, map, motionHooks, dt);
    const BulletPulls pulls(battle.definitions, dt);
    // While a bullet is worked on, the terrain cell of one a few slots ahead is asked for, so
    // that it has arrived when that bullet's turn comes and is still there. `ahead` is the
    // last slot asked for, kSlots once the walk ahead has passed the last bullet.
    int ahead = map ? -1 : BulletTable::kSlots;
    const auto askAhead = [&] {
        if (ahead >= BulletTable::kSlots)
            return;
        const int next = battle.bullets.nextActive(ahead + 1);
        ahead = next >= 0 ? next : BulletTable::kSlots;
        if (next >= 0)
            prefetchFieldCell(*map, *battle.bullets.get(next), dt);
    };
    for (int i = 0; i < kLookAhead; ++i)
        askAhead();
    battle.bullets.forEach([&](int index, Bullet &b) {
        askAhead();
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
