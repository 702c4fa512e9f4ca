#pragma once

#include "math/CVec3.h"

class Battle;
struct BulletHit;
struct CombatHooks;

// The end of bullet `index`, whose life has run out or which `hit` stopped after a step that
// began at `from`. A unit hit shows the hit, deals the damage against the target's defence
// (an S-shot in the tail cone ignores it), pays the source experience and points (or takes
// them for friendly fire, which deals nothing), knocks the target back and triggers the
// bullet's skill. Any other end shows the hit and triggers the skill where the bullet stopped
// when it met asteroids or has `fakebingo`; its sound plays in every case.
void resolveBullet(Battle &battle, int index, const BulletHit &hit, const CVec3 &from, const CombatHooks &hooks);

// What a hit does to a unit, apart from what it shows.
struct HitOutcome {
    bool sshot = false;
    bool friendly = false;
    float damage = 0.0f; // before the friendly-fire rule: what an enemy would lose
};
// The hit of bullet definition `bullet` fired by `source` (−1 when gone) on unit `target` at
// `point`, the bullet's last step being `travel`: damage, experience, points, S-shots,
// counters and knock-back. `team` is the firing team for the counters (−1 none).
HitOutcome damageUnit(Battle &battle, int bullet, int source, int team, int target, const CVec3 &point,
                      const CVec3 &travel);
