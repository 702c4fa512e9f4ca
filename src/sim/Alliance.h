#pragma once

#include "sim/Battle.h"

// Whether two teams fight on the same side: the same team, or teams of the same alliance.
inline bool friendlyTeams(const Battle &battle, int a, int b)
{
    if (a == b)
        return true;
    if (a < 0 || b < 0 || a >= Battle::kTeams || b >= Battle::kTeams)
        return false;
    const int group = battle.teams[size_t(a)].alliance;
    return group >= 0 && group == battle.teams[size_t(b)].alliance;
}
