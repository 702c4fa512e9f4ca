#pragma once

class Battle;

// Who still holds a base, and what that means for the human's team (team 0).

// Whether `team` has a base (`buildingtype` 1) that is not destroyed, finished or not.
bool ownsBase(const Battle &battle, int team);

struct BattleOutcome {
    // Team 0 has no base left.
    bool defeat = false;
    // No team other than team 0 and its allies has a base left.
    bool victory = false;
};
BattleOutcome battleOutcome(const Battle &battle);

// The sides (a team without alliance, or all the teams of one alliance) that still own a base.
// When exactly one does, `*winner` is the lowest team index of that side (an ally without
// bases included), otherwise −1.
int sidesWithBases(const Battle &battle, int *winner);
