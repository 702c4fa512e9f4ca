/*
 * Describes the current state of a battle in one line for each existing team, as UTF-8 text. It
 * reads the battle without changing it and keeps nothing between calls, so the caller decides how
 * often to ask and supplies the time to print.
 */
#include "tools/ovtool/BattleTimeline.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"

#include <QString>

namespace {

bool flownAsCapsule(const Battle &battle, const Unit &u)
{
    // Without definitions, or for an unknown type, the answer is no. The buildingtype test keeps
    // out buildings whose capsule number is negative too.
    const UnitDefinition *d = battle.definitions ? battle.definitions->unit(u.type) : nullptr;
    return d && d->capsule < 0 && d->buildingtype == 0;
}

} // namespace

QByteArray battleTimeline(const Battle &battle, double seconds)
{
    QString out;
    for (int t = 0; t < Battle::kTeams; ++t) {
        const Team &team = battle.teams[size_t(t)];
        if (!team.exists)
            continue;
        double baseDurability = 0.0;
        // Entries that no longer lead to a unit add no durability.
        for (int b : team.buildings[0])
            if (const Unit *u = battle.unit(b))
                baseDurability += double(u->durability);
        size_t others = 0;
        // Starts at 1 because list 0 holds the bases, which are printed on their own.
        for (size_t k = 1; k < team.buildings.size(); ++k)
            others += team.buildings[k].size();
        int commanders = 0, flying = 0, capsules = 0;
        for (const CommanderSlot &slot : battle.commanders) {
            if (!slot.used || slot.team != t)
                continue;
            ++commanders;
            // A commander without a unit counts only in the total: three commanders, two with
            // units and one of those in a capsule, print "2/3 (capsules 1)".
            if (const Unit *u = battle.unit(slot.unit)) {
                ++flying;
                capsules += flownAsCapsule(battle, *u) ? 1 : 0;
            }
        }
        int units = 0;
        battle.forEachUnit([&](int, const Unit &u) { units += u.team == t ? 1 : 0; });
        // May be null, which prints "none". Otherwise the position printed is the one stored in
        // the team, not one read from the target.
        const Unit *target = battle.unit(team.strategicUnit);
        out += QStringLiteral("%1 s  team %2  resources %3  bases %4 (%5)  buildings %6  commanders %7/%8 "
                              "(capsules %9)  units %10  target %11\n")
                   .arg(seconds, 6, 'f', 0)
                   .arg(t)
                   .arg(double(team.resources), 0, 'f', 0)
                   .arg(team.buildings[0].size())
                   .arg(baseDurability, 0, 'f', 0)
                   .arg(others)
                   .arg(flying)
                   .arg(commanders)
                   .arg(capsules)
                   .arg(units)
                   .arg(target ? QStringLiteral("unit %1 of team %2 at %3, %4")
                                     .arg(team.strategicUnit)
                                     .arg(target->team)
                                     .arg(double(team.strategicX), 0, 'f', 0)
                                     .arg(double(team.strategicY), 0, 'f', 0)
                               : QStringLiteral("none"));
    }
    return out.toUtf8();
}
