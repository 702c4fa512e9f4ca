/*
 * Formats the current state of a battle as plain text, one block per existing team. For each team,
 * battleTimeline first gathers totals from the building lists, commander slots and units, then
 * prints them, and then adds a detail line per used slot through commanderLine. The battle is only
 * read and nothing is kept between calls, so each call stands alone. Units are referred to by
 * number; battle.unit turns a number into a pointer, and a null result is printed as "none" or
 * left out of the sums.
 */
#include "tools/ovtool/BattleTimeline.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"

#include <QString>

#include <cmath>

namespace {

// Tells a capsule by its definition rather than by a flag on the unit. Without definitions, or for
// an unknown type, the answer is false, so such a unit still counts as flying but not as a
// capsule.
bool flownAsCapsule(const Battle &battle, const Unit &u)
{
    const UnitDefinition *d = battle.definitions ? battle.definitions->unit(u.type) : nullptr;
    // A capsule type has no capsule type of its own (negative); the second test keeps out
    // buildings.
    return d && d->capsule < 0 && d->buildingtype == 0;
}

// Falls back to the type number when there is no definition, so type 7 prints as "#7" and the line
// stays readable.
QString typeName(const Battle &battle, const Unit &u)
{
    const UnitDefinition *d = battle.definitions ? battle.definitions->unit(u.type) : nullptr;
    return d ? d->name : QStringLiteral("#%1").arg(u.type);
}

// Under its team's line, what each commander's flagship is doing: enough to tell a flagship
// that fights from one that circles, waits or chases what it cannot reach.
QString commanderLine(const Battle &battle, int s)
{
    const CommanderSlot &slot = battle.commanders[size_t(s)];
    const Unit *u = battle.unit(slot.unit);
    // A used slot without a unit still gets its line, so the slot numbers under a team stay
    // complete.
    if (!u)
        return QStringLiteral("        slot %1  none\n").arg(s);
    const Unit *target = battle.unit(u->target);
    // The distance is a straight line rounded to a whole number: offsets of 300 and 400 print as
    // "500 away".
    const QString aim = target ? QStringLiteral("%1 (%2 of team %3, %4 away)")
                                     .arg(u->target)
                                     .arg(typeName(battle, *target))
                                     .arg(target->team)
                                     .arg(double(std::hypot(target->x - u->x, target->y - u->y)), 0, 'f', 0)
                               : QStringLiteral("none");
    QString state = u->mode == 0 ? QStringLiteral("travelling") : QStringLiteral("fighting");
    // Docking replaces the mode text. Unit number 0 is valid here, hence the test for >= 0.
    if (u->dockedIn >= 0)
        state = QStringLiteral("docked in %1").arg(u->dockedIn);
    // Each arg() fills the lowest-numbered marker left, so the calls must follow the marker
    // numbers. The last one is empty unless the unit retaliates.
    return QStringLiteral("        slot %1  unit %2 %3 at %4, %5 home %6, %7 %8 route %9 target %10 captain %11 "
                          "order %12 damage %13 durability %14 timer %15 base %16%17\n")
        .arg(s)
        .arg(slot.unit)
        .arg(typeName(battle, *u))
        .arg(double(u->x), 0, 'f', 0)
        .arg(double(u->y), 0, 'f', 0)
        .arg(double(u->homeX), 0, 'f', 0)
        .arg(double(u->homeY), 0, 'f', 0)
        .arg(state)
        .arg(u->routeLength)
        .arg(aim)
        .arg(u->captain)
        .arg(u->order)
        .arg(double(u->damage), 0, 'f', 1)
        .arg(double(u->durability), 0, 'f', 0)
        .arg(double(slot.timer), 0, 'f', 0)
        .arg(slot.base)
        .arg(u->retaliate ? QStringLiteral(" retaliating") : QString());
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
        for (int b : team.buildings[0])
            if (const Unit *u = battle.unit(b))
                baseDurability += double(u->durability);
        // Kind 0 holds the bases and is left out. Kind 3, printed as towers, is included: lists of
        // 2, 3, 0 and 4 give "bases 2", "buildings 7 (towers 4)".
        size_t others = 0;
        for (size_t k = 1; k < team.buildings.size(); ++k)
            others += team.buildings[k].size();
        int commanders = 0, flying = 0, capsules = 0;
        for (const CommanderSlot &slot : battle.commanders) {
            if (!slot.used || slot.team != t)
                continue;
            ++commanders;
            // Used slots count as commanders even when their unit is gone, so three flagships left
            // of four print as "3/4".
            if (const Unit *u = battle.unit(slot.unit)) {
                ++flying;
                capsules += flownAsCapsule(battle, *u) ? 1 : 0;
            }
        }
        int units = 0;
        battle.forEachUnit([&](int, const Unit &u) { units += u.team == t ? 1 : 0; });
        const Unit *target = battle.unit(team.strategicUnit);
        // The slot number is range-checked before it indexes the array; a team with no builder
        // slot prints "none".
        const Unit *builder = team.builderSlot >= 0 && team.builderSlot < Battle::kCommanderSlots
                                  ? battle.unit(battle.commanders[size_t(team.builderSlot)].unit)
                                  : nullptr;
        // Markers are filled by number, not by position: the tower count stands mid-line as %13
        // but is the last argument. The nested target and builder texts work the same way.
        out +=
            QStringLiteral("%1 s  team %2  resources %3  bases %4 (%5)  buildings %6 (towers %13)  commanders %7/%8 "
                           "(capsules %9)  units %10  target %11  builder %12\n")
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
                .arg(target ? QStringLiteral("unit %1 (%5, %6) of team %2 at %3, %4")
                                  .arg(team.strategicUnit)
                                  .arg(target->team)
                                  .arg(double(team.strategicX), 0, 'f', 0)
                                  .arg(double(team.strategicY), 0, 'f', 0)
                                  .arg(typeName(battle, *target))
                                  .arg(double(target->durability), 0, 'f', 0)
                            : QStringLiteral("none"))
                .arg(builder ? QStringLiteral("at %1, %2 home %7, %8 %9 route %3 entry %4%5 cooldown %6")
                                   .arg(double(builder->x), 0, 'f', 0)
                                   .arg(double(builder->y), 0, 'f', 0)
                                   .arg(builder->routeLength)
                                   .arg(team.buildIndex)
                                   .arg(team.builderMoves ? QStringLiteral(" moving") : QString())
                                   .arg(double(team.buildCooldown), 0, 'f', 0)
                                   .arg(double(builder->homeX), 0, 'f', 0)
                                   .arg(double(builder->homeY), 0, 'f', 0)
                                   .arg(builder->mode == 0 ? QStringLiteral("travelling") : QStringLiteral("fighting"))
                             : QStringLiteral("none"))
                .arg(team.buildings[3].size());
        for (int s = 0; s < Battle::kCommanderSlots; ++s)
            if (battle.commanders[size_t(s)].used && battle.commanders[size_t(s)].team == t)
                out += commanderLine(battle, s);
    }
    return out.toUtf8();
}
