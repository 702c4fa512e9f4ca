#pragma once

class Battle;
struct CombatHooks;

// Moves bullet `index` by `dt` steps: carried along by its firing unit's velocity (`inertia`),
// speeding up, wandering (`chaos`), homing on its target once it has flown its
// `guidedistance`, and ageing. A guided bullet does not age before it homes.
void bulletStep(Battle &battle, int index, float dt, const CombatHooks &hooks);
