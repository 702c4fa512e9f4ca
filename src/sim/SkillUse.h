#pragma once

#include "math/CVec3.h"

class Battle;

// Casts the skill of the unit's definition in skill slot `slot` (0 … 9) from the unit's
// position at `targetPoint`, with `target` as its target unit. Only when the slot holds a
// defined skill, uses are left and the slot's reload has run out. The skill's slot then
// waits its `reloadtime`, every other skill slot at least its `globalreloadtime`, one use is
// spent and the team counts it. The new area's index, or −1 when nothing was cast.
int useSkill(Battle &battle, int unit, int slot, int target, const CVec3 &targetPoint);

// Every unit's skill reloads run down by dt; they stop at 0.
void coolSkills(Battle &battle, float dt);
