#pragma once

#include "sim/Battle.h"
#include "sim/Bullet.h"
#include "sim/Unit.h"

#include <array>

// What the attached effects of the battle's owners need from one tick to the next that the
// battle's own records do not hold: a bullet's references (one per marker point of its
// model) and each turret's reload as last seen, which tells whether it fired since.
struct EffectOwners {
    static constexpr int kBulletEffects = 12;

    EffectOwners() { reset(); }
    void reset()
    {
        for (auto &refs : bullets)
            refs.fill(-1);
        for (auto &unit : plugReloads)
            unit.fill(0.0f);
    }

    std::array<std::array<int, kBulletEffects>, BulletTable::kSlots> bullets;
    std::array<std::array<float, Unit::kPlugSlots>, Battle::kUnitSlots> plugReloads;
};
