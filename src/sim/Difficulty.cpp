#include "sim/Difficulty.h"

#include "sim/Battle.h"

namespace {

constexpr DifficultyRules kLevels[] = {
    // delay  income  skills  repair  lead  damage  fresh target  hold back
    {2.0f, 0.7f, 1, 0.35f, 0.5f, 0.5f, false, 300.0f}, // 简单: slow, weak, waits five minutes
    {1.0f, 1.0f, 1, 0.5f, 1.0f, 1.0f, false, 0.0f},    // 普通: the game's rules as they are
    {0.6f, 1.25f, 2, 0.5f, 1.0f, 1.3f, true, 0.0f},    // 困难: quicker, richer, harder hitting
    {0.35f, 1.6f, 3, 0.6f, 1.0f, 1.8f, true, 0.0f},    // 变态: all of it, more so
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

namespace {

const Team *computerTeam(const Battle &battle, int team)
{
    if (team < 0 || team >= Battle::kTeams || battle.teams[size_t(team)].human)
        return nullptr;
    return &battle.teams[size_t(team)];
}

} // namespace

float teamIncomeScale(const Battle &battle, int team)
{
    const Team *t = computerTeam(battle, team);
    return t ? difficultyRules(t->difficulty).income : 1.0f;
}

float teamDamageScale(const Battle &battle, int team)
{
    const Team *t = computerTeam(battle, team);
    return t ? difficultyRules(t->difficulty).damage : 1.0f;
}
