#include "sim/PlugAim.h"

#include "data/AttributeRepository.h"
#include "math/Angles.h"
#include "sim/Battle.h"
#include "sim/CombatHooks.h"
#include "sim/Difficulty.h"
#include "sim/MotionConstants.h"
#include "sim/MountFrame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLeadHeightLimit = 30.0f;

struct Mount {
    const Unit *unit = nullptr;
    const PlugInstance *plug = nullptr;
    const SlotDefinition *slot = nullptr;
    const PlugDefinition *definition = nullptr;
};

// Sets all four pointers or none, so a caller needs to test only one.
Mount mountOf(const Battle &b, int unit, int slot)
{
    Mount m;
    const Unit *u = b.unit(unit);
    const UnitDefinition *ud = u ? unitDefinition(b, *u) : nullptr;
    if (!ud || slot < 0 || slot >= Unit::kPlugSlots || slot >= UnitDefinition::SlotCapacity)
        return m;
    const PlugInstance &p = u->plugs[size_t(slot)];
    const auto &s = ud->slotEntries[size_t(slot)];
    const PlugDefinition *pd = b.definitions->plug(p.plug);
    if (!s || !pd)
        return m;
    m.unit = u;
    m.plug = &p;
    m.slot = &*s;
    m.definition = pd;
    return m;
}

// Turns the plug's turret towards `point` seen from the slot's frame, as far as its turn rate
// goes in a step, where the slot adjusts its aim; false when the point lies outside the slot's
// arcs (the elevation is asked, and turned, before the heading).
bool turnTurret(PlugInstance &p, const SlotDefinition &s, const PlugDefinition &pd, const MountFrame &frame,
                const CVec3 &point)
{
    // Heading and elevation are measured on the offset from the point back to the slot: that
    // way round they give the yaw that faces the point and its height above the horizon.
    const CVec3 back = frame.local(point).negated();
    const float horizontal = std::sqrt(back.x * back.x + back.y * back.y);
    const float e = elevationOf(back.z, horizontal);
    if (e < -s.downangle || e > s.upangle)
        return false;
    const float turn = pd.turnrate;
    if (s.adjust)
        p.elevation += turn * (e - p.elevation);
    const float h = headingOf(back.x, back.y);
    if (std::fabs(wrapAngle(h - s.a)) > s.angle)
        return false;
    if (s.adjust) {
        const float towards = turnTarget(p.azimuth, h);
        p.azimuth = wrapAngle(p.azimuth + turn * (towards - p.azimuth));
    }
    return true;
}

// plugAim for a mount that has a plug, from the slot's frame.
bool aimFrom(Battle &battle, int unit, int slot, const Mount &m, const MountFrame &frame, const CVec3 &point,
             bool rangeCheck, const CombatHooks &hooks)
{
    const Unit &u = *m.unit;
    PlugInstance &p = battle.units[size_t(unit)].plugs[size_t(slot)];
    const SlotDefinition &s = *m.slot;
    if (!u.ai && !hooks.visible(point))
        return false;

    if (!turnTurret(p, s, *m.definition, frame, point))
        return false;

    const BulletDefinition *bullet = battle.definitions->bullet(p.bulletType);
    if (rangeCheck && battle.unit(u.target) && bullet && !bullet->infiniterange) {
        const float reach = bullet->durability * bullet->maxspeed + m.definition->radius;
        if (point.minus(frame.origin).length() > reach)
            return false;
    }
    return true;
}

// leadPoint for an active target from a mount; `frame` gives the slot's frame when asked.
template <class Frame>
CVec3 leadFrom(const Battle &battle, const Mount &m, const Unit *t, Frame frame)
{
    CVec3 at(t->x, t->y, t->z);
    const BulletDefinition *bullet = m.plug ? battle.definitions->bullet(m.plug->bulletType) : nullptr;
    // A bullet that does not move never arrives; aim where the target is.
    if (!bullet || !(bullet->maxspeed > 0.0f))
        return at;
    const CVec3 from = frame().origin;
    const float time = at.minus(from).length() / bullet->maxspeed;
    CVec3 v = drivenVelocity(*t);
    if (bullet->inertia)
        v.subtract(drivenVelocity(*m.unit));
    if (m.unit->ai) {
        const float share = difficultyRules(teamDifficulty(battle, *m.unit)).lead;
        if (share != 1.0f)
            v = v.scaled(share);
    }
    at.add(v.scaled(time));
    at.z = std::clamp(at.z, -kLeadHeightLimit, kLeadHeightLimit);
    return at;
}

} // namespace

bool plugAim(Battle &battle, int unit, int slot, const CVec3 &point, bool rangeCheck, const CombatHooks &hooks)
{
    const Mount m = mountOf(battle, unit, slot);
    if (!m.plug)
        return false;
    return aimFrom(battle, unit, slot, m, MountFrame::ofSlot(*m.unit, *m.slot), point, rangeCheck, hooks);
}

CVec3 leadPoint(const Battle &battle, int unit, int slot, int target)
{
    const Unit *t = battle.unit(target);
    if (!t)
        return {};
    const Mount m = mountOf(battle, unit, slot);
    return leadFrom(battle, m, t, [&] { return MountFrame::ofSlot(*m.unit, *m.slot); });
}

bool plugAimLead(Battle &battle, int unit, int slot, int target, const CombatHooks &hooks)
{
    const Unit *t = battle.unit(target);
    if (!t)
        return false;
    // One look-up of the mount and one frame serve the lead and the aim: nothing moves between.
    const Mount m = mountOf(battle, unit, slot);
    if (!m.plug)
        return false;
    const MountFrame frame = MountFrame::ofSlot(*m.unit, *m.slot);
    const CVec3 point = leadFrom(battle, m, t, [&] { return frame; });
    return aimFrom(battle, unit, slot, m, frame, point, true, hooks);
}

UnitAim::UnitAim(Battle &battle, int unit, const CombatHooks &hooks) : m_battle(battle), m_hooks(hooks), m_index(unit)
{
    m_unit = battle.unit(unit);
    m_definition = m_unit ? unitDefinition(battle, *m_unit) : nullptr;
    if (!m_definition)
        return;
    m_pilot = battle.definitions->pilot(m_unit->pilot);
    m_hasTarget = battle.unit(m_unit->target) != nullptr;
    if (m_unit->ai)
        m_leadShare = difficultyRules(teamDifficulty(battle, *m_unit)).lead;
}

const MountFrame &UnitAim::unitFrame()
{
    if (!m_framed) {
        m_frame = MountFrame::ofUnit(*m_unit);
        m_framed = true;
    }
    return m_frame;
}

const CVec3 &UnitAim::ownVelocity()
{
    if (!m_ownDriven) {
        m_ownVelocity = drivenVelocity(*m_unit);
        m_ownDriven = true;
    }
    return m_ownVelocity;
}

const CVec3 &UnitAim::velocityOf(int target, const Unit &t)
{
    if (m_drivenTarget != target) {
        m_targetVelocity = drivenVelocity(t);
        m_drivenTarget = target;
    }
    return m_targetVelocity;
}

bool UnitAim::aimLead(int slot, int target)
{
    const Unit *t = m_battle.unit(target);
    if (!t || !m_definition || slot < 0 || slot >= Unit::kPlugSlots || slot >= UnitDefinition::SlotCapacity)
        return false;
    const Unit &u = *m_unit;
    PlugInstance &p = m_battle.units[size_t(m_index)].plugs[size_t(slot)];
    const auto &entry = m_definition->slotEntries[size_t(slot)];
    const PlugDefinition *pd = m_battle.definitions->plug(p.plug);
    if (!entry || !pd)
        return false;
    const SlotDefinition &s = *entry;
    const MountFrame &unit = unitFrame();
    MountFrame frame = unit;
    frame.origin = unit.point(CVec3(s.x, s.y, s.z));

    // The lead, as leadFrom works it out.
    CVec3 point(t->x, t->y, t->z);
    const BulletDefinition *bullet = m_battle.definitions->bullet(p.bulletType);
    if (bullet && bullet->maxspeed > 0.0f) {
        const float time = point.minus(frame.origin).length() / bullet->maxspeed;
        CVec3 v = velocityOf(target, *t);
        if (bullet->inertia)
            v.subtract(ownVelocity());
        if (u.ai && m_leadShare != 1.0f)
            v = v.scaled(m_leadShare);
        point.add(v.scaled(time));
        point.z = std::clamp(point.z, -kLeadHeightLimit, kLeadHeightLimit);
    }

    // The aim, as aimFrom works it out.
    if (!u.ai && !m_hooks.visible(point))
        return false;
    if (!turnTurret(p, s, *pd, frame, point))
        return false;
    if (m_hasTarget && bullet && !bullet->infiniterange) {
        const float reach = bullet->durability * bullet->maxspeed + pd->radius;
        if (point.minus(frame.origin).length() > reach)
            return false;
    }
    return true;
}
