#include "sim/BulletPass.h"

#include "sim/Battle.h"
#include "sim/BulletFlight.h"
#include "sim/BulletHits.h"
#include "sim/BulletResolution.h"

#include "data/AttributeRepository.h"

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
    bodies.take(battle, map, motionHooks);
    battle.bullets.forEach([&](int index, Bullet &b) {
        if (!(b.life > 0.0f))
            return;
        const CVec3 from = b.position();
        bulletStep(battle, index, dt, combatHooks);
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
