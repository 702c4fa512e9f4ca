#pragma once

#include "math/CVec3.h"

class Battle;
struct CombatHooks;

// Turret aiming of the plug on slot `slot` of unit `unit`. A plug is on aim when the point lies
// within its slot's arcs (and, with the range check, within its bullet's reach); the turret
// turns towards it by its plug's `turnrate` when the slot may adjust, and a shot leaves along
// the turret's current angles, so being on aim does not wait for the turn to finish. A unit
// not driven by the computer only aims at what is on screen.
bool plugAim(Battle &battle, int unit, int slot, const CVec3 &point, bool rangeCheck, const CombatHooks &hooks);

// Where `target` will be when the plug's bullet reaches it: its position ahead by its velocity
// over the bullet's flight time (less the firing unit's velocity for bullets that carry it),
// the height kept within −30 … 30. The target's position when the plug cannot tell.
CVec3 leadPoint(const Battle &battle, int unit, int slot, int target);

// plugAim at the lead point of `target`, with the range check; false when the target is gone.
bool plugAimLead(Battle &battle, int unit, int slot, int target, const CombatHooks &hooks);
