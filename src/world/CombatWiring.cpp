// What the battle's weapons and bullets reach outside the simulation: the sound now; graphic
// effects, the window's projection for the player's turrets and the skill areas are wired
// where they are built, and until then the hooks stay empty.
#include "world/GameWorld.h"

#include "audio/SoundEngine.h"

#include <cmath>

void GameWorld::wireCombat()
{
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
}
