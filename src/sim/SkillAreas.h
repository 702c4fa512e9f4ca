#pragma once

#include "math/CVec3.h"
#include "sim/SkillArea.h"

#include <functional>
#include <vector>

class Battle;

// The battle's skill areas, in the order they were triggered.
class SkillAreas {
public:
    // More areas than bullets could ever leave behind at once; a trigger beyond it is refused,
    // so a mod whose skills last for ever cannot grow the list without end.
    static constexpr int kCapacity = 1024;

    // Room for every area up front: an area handed to the skill script stays where it is even
    // if something triggers a skill meanwhile.
    SkillAreas() { list.reserve(kCapacity); }

    int count() const { return int(list.size()); }
    SkillArea *area(int index) { return index >= 0 && index < count() ? &list[size_t(index)] : nullptr; }
    const SkillArea *area(int index) const { return index >= 0 && index < count() ? &list[size_t(index)] : nullptr; }
    void clear() { list.clear(); }

    std::vector<SkillArea> list;
};

// Adds an area for `skill` cast by `source` at `target` (unit indices; one that is not an
// active unit counts as none) and returns its index in the list. The target point is pulled
// back to the skill's `range` from the source point when it lies farther. −1 when the skill
// is not defined, a point is not finite or the list is full.
int triggerSkill(Battle &battle, int skill, int source, int target, const CVec3 &sourcePoint, const CVec3 &targetPoint);

// The units inside an area, in index order: active, undocked, not `fake`, friend or foe of the
// area's team as the skill asks, within `radius` of the target point (or, for `cylinderjudge`
// skills, of the segment from the source point to it). At most one entry per unit slot.
void collectSkillUnits(const Battle &battle, const SkillArea &area, std::vector<int> &units);

// What the skill script does with an area and the units inside it.
using SkillRunner = std::function<void(SkillArea &area, const std::vector<int> &units)>;

// The skill-area step of the tick, for each area in order: an area whose time has run out
// kills the units it created and goes; any other collects its units, runs the skill script,
// loses dt, and runs the script once more when that leaves its time below 0.
void stepSkillAreas(Battle &battle, float dt, const SkillRunner &run);
