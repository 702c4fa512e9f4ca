#pragma once

#include "math/CVec3.h"

class Battle;
struct CombatHooks;

// Fires the plug on slot `slot` of unit `unit` when its reload has run out: every muzzle at
// once, or the next one of a `cyclemuzzle` plug, each taking a bullet from a magazine. The
// bullets leave the muzzles along the turret's angles (spread by the bullet's jitter) towards
// the plug's own target, else the unit's; the unit recoils. Returns the bullets spawned.
int plugFire(Battle &battle, int unit, int slot, const CombatHooks &hooks);

// The push of one shot on the firing unit: `direction` the shot's unit direction, `muzzle` the
// muzzle's world position, `recoil` the bullet's.
void applyRecoil(Battle &battle, int unit, const CVec3 &muzzle, const CVec3 &direction, float recoil);

// The yaw and pitch (degrees) of a bullet flying along a unit direction.
void headingOfDirection(const CVec3 &direction, float *yaw, float *pitch);
