#pragma once

#include "math/Random.h"

#include <cstdint>

// The battle simulation's own state, apart from the window, the interface and the sound it
// reports to: the generator every simulated draw comes from and the simulation clock. The
// object table, teams and commanders join it here; it is the same in the game and in the
// headless battle runner, so that a seed and the player's inputs reproduce a battle.
class Battle {
public:
    // Fixed tables of the battle.
    static constexpr int kUnitSlots = 512;
    static constexpr int kBulletSlots = 2048;
    static constexpr int kTeams = 4;
    static constexpr int kCommanderSlots = 24;
    // Milliseconds per simulation step: normally 7, up to 28 in slow motion.
    static constexpr int kNormalStepMilliseconds = 7;
    static constexpr int kSlowestStepMilliseconds = 28;

    explicit Battle(std::uint32_t seed);

    // Everything the simulation draws at random, the map's asteroids and mist included.
    Random random;
    // The milliseconds per simulation step (the time divisor).
    int timeDivisor = kNormalStepMilliseconds;
    bool slowMotion = false;
};
