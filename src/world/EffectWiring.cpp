// The battle's graphic effects: what the simulation spawns (explosions, flashes, hits,
// promotions, script effects, broken asteroids) and the effects that ride on the marker
// points of units, their turrets and the bullets in view. The window owns the effect table
// and draws it; without a window nothing of this is shown.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "fx/EffectTable.h"
#include "world/GameWindow.h"
#include "world/map/GameMap.h"

EffectTable *GameWorld::effects()
{
    // The window's table reads the definitions of this world's repository; a table given to
    // the window later is pointed at them at its first use.
    EffectTable *table = window.effectTable();
    if (table && !table->definitions)
        table->definitions = [this](int n) { return repository.graphicEffect(n); };
    return table;
}

void GameWorld::wireEffects()
{
    effects();
    combatHooks.spawnEffect = [this](int effect, const CVec3 &p, const CVec3 &d) { spawnEffect(effect, p, d); };
    commanderHooks.spawnEffect = [this](int effect, const CVec3 &p) { spawnEffect(effect, p, CVec3()); };
    motionHooks.asteroidDestroyed = [this](const Asteroid &a) {
        spawnEffect(window.modelExplosionEffect(a.model), CVec3(a.x, a.y, a.z), CVec3());
    };
}

void GameWorld::unwireEffects()
{
    // The table outlives the world in the game (the window goes last): neither it nor its
    // instances may reach the definitions of a repository that is gone.
    if (EffectTable *table = window.effectTable()) {
        table->clear();
        table->definitions = nullptr;
    }
}

void GameWorld::spawnEffect(int effect, const CVec3 &position, const CVec3 &direction)
{
    if (EffectTable *table = effects(); table && effect >= 0)
        table->spawnEffect(effect, position, direction);
}

void GameWorld::clearEffects()
{
    if (EffectTable *table = effects())
        table->clear();
    effectOwners.reset();
}

void GameWorld::releaseBulletEffects()
{
    // The grid rebuild removes the bullets whose life has run out: their effects end with them.
    // Without a table no bullet ever carried one.
    EffectTable *table = effects();
    if (!table)
        return;
    battle.bullets.forEach([&](int index, const Bullet &b) {
        if (b.life > 0.0f)
            return;
        auto &refs = effectOwners.bullets[size_t(index)];
        table->releaseAttachedEffects(refs);
        refs.fill(-1);
    });
}

void GameWorld::attachEffects()
{
    EffectTable *table = effects();
    if (!table)
        return;
    const Unit *player = battle.unit(battle.playerUnit);
    const int ownTeam = player ? player->team : 0;
    for (int i = battle.firstUnit; i >= 0; i = battle.units[size_t(i)].next) {
        Unit &u = battle.units[size_t(i)];
        auto &reloads = effectOwners.plugReloads[size_t(i)];
        // Whether each turret fired since the last tick: firing puts its reload back up.
        std::array<bool, Unit::kPlugSlots> fired{};
        for (int s = 0; s < Unit::kPlugSlots; ++s) {
            fired[size_t(s)] = u.plugs[size_t(s)].reload > reloads[size_t(s)];
            reloads[size_t(s)] = u.plugs[size_t(s)].reload;
        }
        const UnitDefinition *def = repository.unit(u.type);
        if (!def || u.dockedIn >= 0 || u.motion < 0 || (cockpit && i == battle.playerUnit))
            continue;
        // What the player's side cannot see shows no effects either.
        if (!revealAll && u.team != ownTeam && !u.alwaysshow && u.sight[size_t(ownTeam)] < 3) {
            u.effects.fill(-1);
            for (PlugInstance &p : u.plugs)
                p.effects.fill(-1);
            continue;
        }
        EffectPlacement at;
        at.position = CVec3(u.x, u.y, u.z);
        at.yaw = u.a;
        at.pitch = u.b;
        at.roll = u.c;
        at.vector = CVec3(u.sx, u.sy, u.sz);
        if (const auto *points = window.markerPoints(def->model, u.motion, int(u.motionFrame)))
            table->attachEffects(*points, at, u.effects);
        if (!u.finished())
            continue;
        for (int s = 0; s < Unit::kPlugSlots; ++s) {
            PlugInstance &p = u.plugs[size_t(s)];
            const auto &slot = def->slotEntries[size_t(s)];
            const PlugDefinition *plug = repository.plug(p.plug);
            if (!p.mounted() || !slot || !slot->show || !plug)
                continue;
            const auto *points = window.markerPoints(int(plug->model), 0, 0);
            if (!points)
                continue;
            const EffectMount mount{CVec3(slot->x, slot->y, slot->z), p.azimuth, p.elevation};
            table->attachMountedEffects(*points, at, mount, p.effects, fired[size_t(s)]);
        }
    }
    // The bullets that are drawn: within the view range of the camera.
    const float range = hearingRange();
    battle.bullets.forEach([&](int index, const Bullet &b) {
        const BulletDefinition *def = repository.bullet(b.definition);
        const float dx = b.x - camera.x, dy = b.y - camera.y;
        if (!def || !(b.life > 0.0f) || dx * dx + dy * dy >= range * range)
            return;
        // A bullet's model shows its effects in flight only when its definition says so:
        // one switch before it homes, one while it does.
        if (!(b.homing ? def->guidemodeleffect : def->ejectmodeleffect))
            return;
        const auto *points = window.markerPoints(int(def->model), 0, 0);
        if (!points)
            return;
        EffectPlacement at;
        at.position = b.position();
        at.yaw = b.yaw;
        at.pitch = b.pitch;
        at.vector = b.heading().scaled(b.speed);
        table->attachEffects(*points, at, effectOwners.bullets[size_t(index)]);
    });
}
