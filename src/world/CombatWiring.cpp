// What the battle's weapons, bullets and skills reach outside the simulation: the window's
// projection, the sound and the skill areas. Their graphic effects are wired with the others
// (EffectWiring.cpp).
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"
#include "math/ScreenRay.h"
#include "script/ScriptHost.h"
#include "sim/SkillAreas.h"
#include "world/GameWindow.h"

#include <cmath>

void GameWorld::wireCombat()
{
    // The player's turrets aim only at what the window shows; without a window (the headless
    // runner) there is nothing to hold them back.
    combatHooks.onScreen = [this](const CVec3 &p) {
        CameraMatrices m;
        if (!window.sceneMatrices(m))
            return true;
        double wx, wy, wz;
        return projectPoint(m, p, &wx, &wy, &wz) && wx > 0.0 && wx < m.viewport[2] && wy > 0.0 && wy < m.viewport[3]
               && wz < 1.0;
    };
    // Shots and hits are heard like explosions: only within the hearing range.
    combatHooks.playSound = [this](int effect, const CVec3 &p, const CVec3 &v) {
        const float dx = p.x - camera.x, dy = p.y - camera.y, dz = p.z - camera.z;
        if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < hearingRange()))
            return -1;
        return sound.playEffect(effect, false, p.x, p.y, p.z, v.x, v.y, v.z, 0.0f);
    };
    combatHooks.moveSound = [this](int handle, const CVec3 &p, const CVec3 &v) {
        return sound.moveEffect(handle, p.x, p.y, p.z, v.x, v.y, v.z);
    };
    // A bullet's skill goes off where it hit.
    combatHooks.triggerSkill = [this](int skill, int source, int target, const CVec3 &from, const CVec3 &at) {
        return triggerSkill(battle, skill, source, target, from, at);
    };
}

void GameWorld::wireScriptHooks(ScriptHost &host)
{
    host.hooks.spawnBullet = [this](int bullet, int source, int target, const CVec3 &position, float yaw, float pitch,
                                    const CVec3 &carried, const CVec3 &) {
        return battle.spawnBullet(bullet, source, target, position, yaw, pitch, carried);
    };
    host.hooks.spawnEffect = [this](int effect, const CVec3 &p, const CVec3 &d) { spawnEffect(effect, p, d); };
}
