// The base's shop: every price is paid from the unit's points.
#include "sim/BaseShop.h"

#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/Commanders.h"

#include <algorithm>
#include <cmath>

namespace {

// The two pointers are set together or not at all, so a test of unit is enough before using type.
struct Shopper {
    Unit *unit = nullptr;
    const UnitDefinition *type = nullptr;
};

// Price queries and deals share this lookup. The cast drops const so that deals, which hold a
// non-const Battle, can write through the pointer; queries must only read. Definitions must be
// set, as they are used without a test once the unit is active.
Shopper shopper(const Battle &b, int index)
{
    const Unit *u = b.unit(index);
    const UnitDefinition *def = u ? b.definitions->unit(u->type) : nullptr;
    return {def ? const_cast<Unit *>(u) : nullptr, def};
}

// Null covers a missing unit, a slot out of range and an empty slot, so callers need one test
// only.
PlugInstance *slotOf(const Shopper &s, int slot)
{
    if (!s.unit || slot < 0 || slot >= Unit::kPlugSlots || !s.unit->plugs[size_t(slot)].mounted())
        return nullptr;
    return &s.unit->plugs[size_t(slot)];
}

const PlugDefinition *plugOf(const Battle &b, const PlugInstance *p)
{
    return p ? b.definitions->plug(p->plug) : nullptr;
}

// An undefined bullet kind is worth 0. Its reload then costs 0, and fillPlug, which deals only
// above 0, leaves the magazine alone.
float bulletPoint(const Battle &b, int bulletType)
{
    const BulletDefinition *d = b.definitions->bullet(bulletType);
    return d ? d->point : 0.0f;
}

// A price of 0 or less passes even when the points are negative; otherwise a pilot in debt could
// not take a change that pays back.
bool canPay(const Unit &u, float price)
{
    return price <= 0.0f || u.points >= price;
}

// The missing durability of a line and where it is kept.
float *lineDurability(const Battle &b, const Shopper &s, int line, float *missing)
{
    *missing = 0.0f;
    if (!s.unit)
        return nullptr;
    if (line == 0) {
        *missing = std::max(0.0f, s.type->durability - s.unit->durability);
        return &s.unit->durability;
    }
    PlugInstance *p = slotOf(s, line - 1);
    const PlugDefinition *d = plugOf(b, p);
    if (!d)
        return nullptr;
    *missing = std::max(0.0f, d->durability - p->durability);
    return &p->durability;
}

} // namespace

// A magazine of 30 with 12 shots left, at a bullet point of 2, costs 18 × 2 = 36. An overfull
// magazine costs 0, not less.
float reloadCost(const Battle &b, int unit, int slot)
{
    const PlugInstance *p = slotOf(shopper(b, unit), slot);
    const PlugDefinition *d = plugOf(b, p);
    if (!d || d->maxbulletcount == 0)
        return 0.0f;
    return float(std::max(0, int(d->maxbulletcount) - p->bullets)) * bulletPoint(b, p->bulletType);
}

// At 500 of 800 durability and a pointmultiplier of 0.5, the line costs 300 × 0.5 = 150.
float repairCost(const Battle &b, int unit, int line)
{
    const Shopper s = shopper(b, unit);
    float missing = 0.0f;
    if (!lineDurability(b, s, line, &missing))
        return 0.0f;
    return missing * s.type->pointmultiplier;
}

float totalReloadCost(const Battle &b, int unit)
{
    float sum = 0.0f;
    for (int slot = 0; slot < Unit::kPlugSlots; ++slot)
        sum += reloadCost(b, unit, slot);
    return sum;
}

float totalRepairCost(const Battle &b, int unit)
{
    float sum = 0.0f;
    for (int line = 0; line <= Unit::kPlugSlots; ++line)
        sum += repairCost(b, unit, line);
    return sum;
}

float fillPlug(Battle &b, int unit, int slot)
{
    const Shopper s = shopper(b, unit);
    PlugInstance *p = slotOf(s, slot);
    const PlugDefinition *d = plugOf(b, p);
    const float cost = reloadCost(b, unit, slot);
    // Written as a negated comparison so that a NaN cost is turned away along with 0.
    if (!d || !(cost > 0.0f))
        return 0.0f;
    const int missing = int(d->maxbulletcount) - p->bullets;
    if (canPay(*s.unit, cost)) {
        p->bullets = int(d->maxbulletcount);
        s.unit->points -= cost;
    } else if (s.unit->points > 0.0f) {
        // With 18 shots missing at a cost of 36 and 25 points, 18 × 25 / 36 = 12.5 gives 12 shots.
        // The points must still be unspent here, so they are zeroed afterwards.
        p->bullets += int(std::trunc(float(missing) * s.unit->points / cost));
        s.unit->points = 0.0f;
    }
    // The full price is returned, not the points spent, also when only a share or nothing was
    // bought.
    return cost;
}

float fixLine(Battle &b, int unit, int line)
{
    const Shopper s = shopper(b, unit);
    float missing = 0.0f;
    float *durability = lineDurability(b, s, line, &missing);
    const float cost = repairCost(b, unit, line);
    if (!durability || !(cost > 0.0f))
        return 0.0f;
    // With 300 missing at a cost of 150 and only 50 points, the other branch adds 300 × 50 / 150 =
    // 100 durability.
    if (canPay(*s.unit, cost)) {
        *durability += missing;
        s.unit->points -= cost;
    } else if (s.unit->points > 0.0f) {
        *durability += missing * s.unit->points / cost;
        s.unit->points = 0.0f;
    }
    return cost;
}

float fillAll(Battle &b, int unit)
{
    const Shopper s = shopper(b, unit);
    const float sum = totalReloadCost(b, unit);
    // Testing the sum before the first slot is what makes this all or nothing; fillPlug alone
    // would sell partial loads until the points ran out.
    if (!s.unit || !(sum > 0.0f) || !canPay(*s.unit, sum))
        return sum;
    for (int slot = 0; slot < Unit::kPlugSlots; ++slot)
        fillPlug(b, unit, slot);
    return sum;
}

float fixAll(Battle &b, int unit)
{
    const Shopper s = shopper(b, unit);
    const float sum = totalRepairCost(b, unit);
    if (!s.unit || !(sum > 0.0f) || !canPay(*s.unit, sum))
        return sum;
    // Each line charges its own price, and together these make up the sum tested above, apart from
    // float rounding.
    for (int line = 0; line <= Unit::kPlugSlots; ++line)
        fixLine(b, unit, line);
    return sum;
}

float bulletChangeCost(const Battle &b, int unit, int slot, int choice)
{
    const PlugInstance *p = slotOf(shopper(b, unit), slot);
    const PlugDefinition *d = plugOf(b, p);
    if (!d || choice < 0 || choice >= int(d->bullets.size()))
        return 0.0f;
    // A magazine of 30 at point 2 is worth 60; with 12 shots loaded at point 3, worth 36, the
    // change costs 24. At a new point of 1 it gives 30 − 36 = −6, a payback.
    return float(d->maxbulletcount) * bulletPoint(b, d->bullets[size_t(choice)])
           - float(p->bullets) * bulletPoint(b, p->bulletType);
}

float changeBullet(Battle &b, int unit, int slot, int choice)
{
    const Shopper s = shopper(b, unit);
    PlugInstance *p = slotOf(s, slot);
    const PlugDefinition *d = plugOf(b, p);
    if (!d || choice < 0 || choice >= int(d->bullets.size()))
        return 0.0f;
    const float price = bulletChangeCost(b, unit, slot, choice);
    const int magazine = int(d->maxbulletcount);
    // The choice indexes both lists but is checked against bullets only, so changeplugs must run
    // parallel to it.
    const int changeTo = d->changeplugs[size_t(choice)];
    if (price <= 0.0f || canPay(*s.unit, price)) {
        p->bullets = magazine;
        // A negative price raises the points here, which is how the payback reaches the unit.
        s.unit->points -= price;
    } else if (s.unit->points > 0.0f) {
        // The share is of a full magazine and replaces the old load: 30 shots at a price of 24
        // with 12 points gives 15.
        p->bullets = int(std::trunc(float(magazine) * s.unit->points / price));
        s.unit->points = 0.0f;
    } else {
        // Leaves before the bullet kind is set, so a refused change alters nothing.
        return 0.0f;
    }
    p->bulletType = d->bullets[size_t(choice)];
    // Some plugs look different with another load: the slot then holds that plug, as worn as
    // the one it replaces.
    if (const PlugDefinition *other = changeTo >= 0 ? b.definitions->plug(changeTo) : nullptr) {
        // Taken from the old plug before it is overwritten: 40 of 100 is 0.4, so a new plug of 150
        // starts at 60. A plug without durability counts as unworn.
        const float wear = d->durability > 0.0f ? p->durability / d->durability : 1.0f;
        p->plug = changeTo;
        p->durability = other->durability * wear;
        // The load was counted for the old plug's magazine, and the new plug may hold less.
        p->bullets = std::min(p->bullets, int(other->maxbulletcount));
    }
    // The absolute value makes a payback lengthen the countdown just as a payment does.
    return std::fabs(price);
}

namespace {

const SkillDefinition *skillOf(const Battle &b, const Shopper &s, int skillSlot)
{
    if (!s.unit || skillSlot < 0 || skillSlot >= Unit::kSkillSlots)
        return nullptr;
    return b.definitions->skill(s.type->skills[size_t(skillSlot)]);
}

} // namespace

float buySkill(Battle &b, int unit, int skillSlot)
{
    const Shopper s = shopper(b, unit);
    const SkillDefinition *skill = skillOf(b, s, skillSlot);
    if (!skill)
        return 0.0f;
    int &uses = s.unit->skillUses[size_t(skillSlot)];
    // The limit and the points are both tested before anything changes, so a refusal needs no
    // undoing.
    if (uses >= kMaxSkillUses || !canPay(*s.unit, skill->point))
        return 0.0f;
    ++uses;
    s.unit->points -= skill->point;
    return skill->point;
}

float refundSkill(Battle &b, int unit, int skillSlot)
{
    const Shopper s = shopper(b, unit);
    const SkillDefinition *skill = skillOf(b, s, skillSlot);
    if (!skill)
        return 0.0f;
    int &uses = s.unit->skillUses[size_t(skillSlot)];
    // Stops the count from going below 0 and points from being paid out for uses the unit does not
    // have.
    if (uses < 1)
        return 0.0f;
    --uses;
    s.unit->points += skill->point;
    return skill->point;
}

namespace {

const UnitDefinition *vehicleOf(const Battle &b, const Shopper &s, int choice)
{
    // The choice counts within the list of the unit's pilot, so a unit without a defined pilot has
    // no vehicles to buy.
    const PilotDefinition *pilot = s.unit ? b.definitions->pilot(s.unit->pilot) : nullptr;
    if (!pilot || choice < 0 || choice >= int(pilot->units.size()))
        return nullptr;
    return b.definitions->unit(pilot->units[size_t(choice)]);
}

} // namespace

float vehiclePrice(const Battle &b, int unit, int choice)
{
    const UnitDefinition *d = vehicleOf(b, shopper(b, unit), choice);
    return d ? d->durability * d->pointmultiplier : 0.0f;
}

int buyVehicle(Battle &b, int unit, int choice, float *price)
{
    *price = 0.0f;
    const Shopper s = shopper(b, unit);
    if (!vehicleOf(b, s, choice))
        return -1;
    const float cost = vehiclePrice(b, unit, choice);
    if (!canPay(*s.unit, cost))
        return -1;
    // From here on the deal goes through the returned index and no longer through s.unit, as the
    // unit has been replaced.
    const int replaced = replaceUnit(b, unit, b.definitions->pilot(s.unit->pilot)->units[size_t(choice)]);
    if (replaced < 0)
        return -1;
    // Charged only after the replacement worked, so a failure costs no points and leaves the price
    // at 0.
    b.units[size_t(replaced)].points -= cost;
    *price = cost;
    return replaced;
}

float callReinforcements(Battle &b, int unit)
{
    const Shopper s = shopper(b, unit);
    const PilotDefinition *pilot = s.unit ? b.definitions->pilot(s.unit->pilot) : nullptr;
    if (!pilot || !canPay(*s.unit, pilot->callpoint))
        return 0.0f;
    // The price is taken before the launch and does not depend on what the launch achieves.
    s.unit->points -= pilot->callpoint;
    launchFollowers(b, unit);
    return pilot->callpoint;
}
