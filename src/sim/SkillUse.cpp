/*
 * Casts a unit's skill and runs the waits between casts down. A cast spends nothing until
 * triggerSkill has accepted the area, so a refused one costs neither a use nor a reload. The waits
 * set here are in the steps that coolSkills takes off.
 */
#include "sim/SkillUse.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/SkillAreas.h"

#include <algorithm>

int useSkill(Battle &battle, int unit, int slot, int target, const CVec3 &targetPoint)
{
    Unit *u = battle.unit(unit);
    if (!u || slot < 0 || slot >= Unit::kSkillSlots || !battle.definitions)
        return -1;
    const UnitDefinition *def = battle.definitions->unit(u->type);
    const int skill = def ? def->skills[size_t(slot)] : -1;
    const SkillDefinition *definition = battle.definitions->skill(skill);
    // The reload test is negated so that a value that is not a number refuses the cast too.
    if (!definition || u->skillUses[size_t(slot)] <= 0 || !(u->skillReloads[size_t(slot)] <= 0.0f))
        return -1;
    const int area = triggerSkill(battle, skill, unit, target, CVec3(u->x, u->y, u->z), targetPoint);
    if (area < 0)
        return -1;
    // The global reload holds the other skills back for a while; it never shortens the longer
    // wait of a skill cast a moment ago.
    for (int other = 0; other < Unit::kSkillSlots; ++other)
        if (other != slot && def->skills[size_t(other)] >= 0)
            u->skillReloads[size_t(other)] = std::max(u->skillReloads[size_t(other)], definition->globalreloadtime);
    u->skillReloads[size_t(slot)] = definition->reloadtime;
    --u->skillUses[size_t(slot)];
    if (u->team >= 0 && u->team < Battle::kTeams)
        ++battle.teams[size_t(u->team)].skillsUsed;
    return area;
}

void coolSkills(Battle &battle, float dt)
{
    // The visitor gets the unit as const, so the reloads are written through the battle's table by
    // index.
    battle.forEachUnit([&](int index, const Unit &) {
        for (float &reload : battle.units[size_t(index)].skillReloads)
            if (reload > 0.0f)
                reload = std::max(0.0f, reload - dt);
    });
}
