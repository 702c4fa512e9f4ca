#pragma once

// What a side's difficulty line (简单, 普通, 困难, 变态) changes for its computer commanders and
// computer-driven units. 普通 is the game's own rules unchanged; the other lines scale a few of
// them. The human's own inputs are never touched.
struct DifficultyRules {
    float decisionDelay; // scale of the commanders' waits between decisions
    float income;        // scale of the income of the team's bases (not for the human's team)
    int skillChance;     // out of 10: the chance per step that a ready skill is used
    float repairBelow;   // share of its durability under which a flagship goes for repair
    float lead;          // share of the target's motion the computer's aim leads by
    bool freshTarget;    // a destroyed strategic target is replaced at once, money or not
};

enum Difficulty { DifficultyEasy = 0, DifficultyNormal = 1, DifficultyHard = 2, DifficultyInsane = 3 };

class Battle;
struct Unit;

// The rules of a difficulty line; a line outside 0 … 3 plays by 普通.
const DifficultyRules &difficultyRules(int level);

// The difficulty line of the unit's team (普通 for a unit without a team).
int teamDifficulty(const Battle &battle, const Unit &unit);
