#include "sim/Difficulty.h"

#include "sim/Battle.h"

namespace {

constexpr DifficultyRules kLevels[] = {
    // delay  income  skills  repair  lead  fresh target
    {2.0f, 0.75f, 1, 0.35f, 0.5f, false}, // 简单: slow to decide, poor aim against moving targets
    {1.0f, 1.0f, 1, 0.5f, 1.0f, false},   // 普通: the rules as they are
    {0.6f, 1.25f, 2, 0.5f, 1.0f, true},   // 困难
    {0.35f, 1.6f, 3, 0.6f, 1.0f, true},   // 变态
};

} // namespace

const DifficultyRules &difficultyRules(int level)
{
    if (level < DifficultyEasy || level > DifficultyInsane)
        level = DifficultyNormal;
    return kLevels[level];
}

int teamDifficulty(const Battle &battle, const Unit &unit)
{
    if (unit.team < 0 || unit.team >= Battle::kTeams)
        return DifficultyNormal;
    return battle.teams[size_t(unit.team)].difficulty;
}
