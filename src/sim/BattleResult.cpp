/*
 * Makes one pass over the units to flag which teams hold a base, then reads defeat, victory and
 * the number of remaining sides from those flags. Nothing is kept between calls, so each question
 * walks the units again. Without definitions no team owns a base.
 */
#include "sim/BattleResult.h"

#include "data/AttributeRepository.h"
#include "sim/Alliance.h"
#include "sim/Battle.h"

#include <array>

namespace {

constexpr int kBaseType = 1;
constexpr int kHumanTeam = 0;

std::array<bool, Battle::kTeams> teamsWithBases(const Battle &b)
{
    std::array<bool, Battle::kTeams> owns{};
    if (!b.definitions)
        return owns;
    b.forEachUnit([&](int, const Unit &u) {
        const UnitDefinition *def = b.definitions->unit(u.type);
        // Durability of exactly 0 still counts as standing; only a negative value drops the base.
        // The team range test guards the array index.
        if (def && def->buildingtype == kBaseType && u.durability >= 0.0f && u.team >= 0 && u.team < Battle::kTeams)
            owns[size_t(u.team)] = true;
    });
    return owns;
}

} // namespace

bool ownsBase(const Battle &b, int team)
{
    return team >= 0 && team < Battle::kTeams && teamsWithBases(b)[size_t(team)];
}

BattleOutcome battleOutcome(const Battle &b)
{
    const std::array<bool, Battle::kTeams> owns = teamsWithBases(b);
    BattleOutcome out;
    out.defeat = !owns[kHumanTeam];
    // With no bases left anywhere, defeat and victory are both true, so callers need an order of
    // precedence.
    out.victory = true;
    for (int t = 0; t < Battle::kTeams; ++t)
        if (b.teams[size_t(t)].exists && !friendlyTeams(b, kHumanTeam, t) && owns[size_t(t)])
            out.victory = false;
    return out;
}

int sidesWithBases(const Battle &b, int *winner)
{
    const std::array<bool, Battle::kTeams> owns = teamsWithBases(b);
    int sides = 0;
    int first = -1;
    for (int t = 0; t < Battle::kTeams; ++t) {
        if (!b.teams[size_t(t)].exists || !owns[size_t(t)])
            continue;
        // A side is counted at its lowest team that owns a base.
        bool counted = false;
        // If allied teams 1 and 3 both own bases, team 1 adds the side and team 3 finds it already
        // counted.
        for (int earlier = 0; earlier < t; ++earlier)
            counted =
                counted || (b.teams[size_t(earlier)].exists && owns[size_t(earlier)] && friendlyTeams(b, earlier, t));
        if (counted)
            continue;
        ++sides;
        if (first < 0)
            first = t;
    }
    if (winner) {
        *winner = -1;
        // The side's lowest team, even when that ally has lost its own bases.
        for (int t = 0; sides == 1 && *winner < 0 && t <= first; ++t)
            if (b.teams[size_t(t)].exists && friendlyTeams(b, t, first))
                *winner = t;
    }
    return sides;
}
