#pragma once

#include <QString>

#include <array>
#include <vector>

// One of the four sides of a battle.
struct Team {
    static constexpr int kUnitTypes = 64;
    static constexpr int kBuildingTypes = 4;

    bool exists = false;
    int number = 0;
    int race = 0;
    int alliance = -1; // two teams with the same group of 0 or more are allies
    float resources = 0.0f;
    float buildCooldown = 0.0f; // steps
    int builderSlot = -1;       // the team's first commander slot
    int buildIndex = 1;         // the builder's place in its race's build list
    bool builderMoves = false;  // the builder looks for a new spot before it builds again
    // Where the computer commanders send their flagships, chosen by the builder.
    float strategicX = 0.0f, strategicY = 0.0f;
    int strategicUnit = -1;
    int difficulty = 1; // the difficulty line; 1 is 普通, the game's own rules
    int skillsUsed = 0; // skills its units cast in this battle
    std::array<bool, kUnitTypes> allowed{};
    // Where the team's base was placed: the start way-point and its position.
    int startPoint = -1;
    float startX = 0.0f, startY = 0.0f;
    // What its weapons did: bullets fired; hits on units of other, unallied teams, and the
    // S-shots among them; the durability those hits took.
    int shots = 0;
    int hits = 0;
    int sshots = 0;
    double damageDealt = 0.0;
    // Its career in this battle: buildings it built, units it lost, pilots promoted and
    // capsules its commanders escaped in.
    int built = 0;
    int lost = 0;
    int promotions = 0;
    int capsules = 0;
    int repairs = 0; // its flagships repaired at a base
    // Its units of building type 1 … 4, rebuilt every tick.
    std::array<std::vector<int>, kBuildingTypes> buildings;

    void allowAll() { allowed.fill(true); }
};

// One of the 24 commanders of a battle; slot 0 is the human player.
struct CommanderSlot {
    bool used = false;
    QString name;
    int team = 0;
    int unit = -1;      // the unit it flies
    float timer = 0.0f; // milliseconds to its next decision
    int base = -1;      // the base it heads for or is docked at
    // Back from a capsule, its new unit waits in the base until the timer runs out.
    bool rearming = false;
};
