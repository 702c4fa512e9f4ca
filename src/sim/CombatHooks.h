#pragma once

#include "math/CVec3.h"

#include <functional>

// What weapons and bullets ask of the window, the sound and the skill areas. Every hook may
// stay empty (the headless runner, tests); the comment says what stands in then.
struct CombatHooks {
    // Whether a world point lies inside the window; the player's turrets only aim at what
    // is on screen. Always on screen when unset.
    std::function<bool(const CVec3 &point)> onScreen;
    // A graphic effect at a point, facing a direction. Nothing when unset.
    std::function<void(int effect, const CVec3 &position, const CVec3 &direction)> spawnEffect;
    // A sound effect at a point moving with a velocity, when it can be heard there; its handle
    // for `moveSound`, or −1 when nothing plays. Nothing when unset.
    std::function<int(int aeffect, const CVec3 &position, const CVec3 &velocity)> playSound;
    // Moves a playing sound along with what makes it; false once the sound has ended.
    std::function<bool(int handle, const CVec3 &position, const CVec3 &velocity)> moveSound;
    // A skill cast by `source` (−1 when gone) at `target` (−1 none) from one point at another;
    // the index of its area, −1 when none was made. Nothing when unset.
    std::function<int(int skill, int source, int target, const CVec3 &sourcePoint, const CVec3 &targetPoint)>
        triggerSkill;

    bool visible(const CVec3 &point) const { return !onScreen || onScreen(point); }
    void effect(int effect, const CVec3 &position, const CVec3 &direction) const
    {
        if (effect >= 0 && spawnEffect)
            spawnEffect(effect, position, direction);
    }
    int sound(int aeffect, const CVec3 &position, const CVec3 &velocity) const
    {
        return aeffect >= 0 && playSound ? playSound(aeffect, position, velocity) : -1;
    }
    int skill(int skill, int source, int target, const CVec3 &sourcePoint, const CVec3 &targetPoint) const
    {
        return skill >= 0 && triggerSkill ? triggerSkill(skill, source, target, sourcePoint, targetPoint) : -1;
    }
};
