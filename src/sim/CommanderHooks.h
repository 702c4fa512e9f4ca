#pragma once

#include "math/CVec3.h"

#include <functional>

// What the commanders' work asks of the effects, the sound, the interface and the units'
// orders. Every hook may stay empty (the headless runner, tests); the comment says what
// stands in then.
struct CommanderHooks {
    // A graphic effect at a point. Nothing when unset.
    std::function<void(int effect, const CVec3 &position)> spawnEffect;
    // A sound effect at a point, heard from the camera. Nothing when unset.
    std::function<void(int aeffect, const CVec3 &position)> playSound;
    // Sends a computer unit travelling to a point (no fighting on the way). Nothing when unset.
    std::function<void(int unit, float x, float y)> setDestination;
    // Docks a unit in a building. Unset: the unit is simply inside it.
    std::function<void(int unit, int building)> dock;
    // How many entries the unit's route still has; 0 when unset.
    std::function<int(int unit)> routeLength;
    // The human's capsule came home: `unit` is the new unit docked in the base and the hangar
    // is to open for it. Nothing when unset.
    std::function<void(int unit)> openHangar;

    void effect(int effect, const CVec3 &at) const
    {
        if (effect >= 0 && spawnEffect)
            spawnEffect(effect, at);
    }
    void sound(int aeffect, const CVec3 &at) const
    {
        if (aeffect >= 0 && playSound)
            playSound(aeffect, at);
    }
    int route(int unit) const { return routeLength ? routeLength(unit) : 0; }
};
