#include "sim/Economy.h"

#include "data/UnitDefinition.h"
#include "sim/Unit.h"
#include "world/map/TerrainGrid.h"

#include <algorithm>

namespace {

// Three quarters of the durability come while building; the first quarter is there at once.
constexpr float kBuiltShare = 0.75f;
constexpr float kBaseRate = 0.1f;

} // namespace

void constructionStep(Unit &unit, const UnitDefinition &def, float dt)
{
    if (unit.finished())
        return;
    unit.buildTimeLeft = std::max(0.0f, unit.buildTimeLeft - dt);
    if (def.buildtime > 0.0f)
        unit.durability = std::min(def.durability, unit.durability + dt * def.durability / def.buildtime * kBuiltShare);
}

float incomeRate(const TerrainCell *cell, bool doubled)
{
    float rate = kBaseRate;
    if (cell)
        rate += (7.0f * (*cell)[0] + 5.0f * (*cell)[1] + 10.0f * (*cell)[2]) / 24.0f;
    return doubled ? 2.0f * rate : rate;
}
