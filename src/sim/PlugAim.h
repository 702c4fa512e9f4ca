#pragma once

#include "math/CVec3.h"
#include "sim/MountFrame.h"

class Battle;
struct CombatHooks;
struct PilotDefinition;
struct Unit;
struct UnitDefinition;

// Turret aiming of the plug on slot `slot` of unit `unit`. A plug is on aim when the point lies
// within its slot's arcs (and, with the range check, within its bullet's reach); the turret
// turns towards it by its plug's `turnrate` when the slot may adjust, and a shot leaves along
// the turret's current angles, so being on aim does not wait for the turn to finish. A unit
// not driven by the computer only aims at what is on screen.
bool plugAim(Battle &battle, int unit, int slot, const CVec3 &point, bool rangeCheck, const CombatHooks &hooks);

// Where `target` will be when the plug's bullet reaches it: its position ahead by its velocity
// over the bullet's flight time (less the firing unit's velocity for bullets that carry it),
// the height kept within −30 … 30. The target's position when the plug cannot tell.
CVec3 leadPoint(const Battle &battle, int unit, int slot, int target);

// plugAim at the lead point of `target`, with the range check; false when the target is gone.
bool plugAimLead(Battle &battle, int unit, int slot, int target, const CombatHooks &hooks);

// The aim of the plugs of one unit within one turn of its pilot. Every plug asks the same of
// its unit (its definition, its frame, its driven velocity, its side's lead) and most ask the
// same of their target; none of that changes while the plugs aim and fire (a shot pushes
// only the inertial and the turning speeds), so it is worked out once for all of them.
// aimLead answers exactly what plugAimLead answers, with the same turns of the turrets.
class UnitAim {
public:
    UnitAim(Battle &battle, int unit, const CombatHooks &hooks);

    // The unit's definition; nullptr when the unit is gone or undefined.
    const UnitDefinition *definition() const { return m_definition; }
    const PilotDefinition *pilot() const { return m_pilot; }
    bool aimLead(int slot, int target);

private:
    const MountFrame &unitFrame();
    const CVec3 &ownVelocity();
    const CVec3 &velocityOf(int target, const Unit &t);

    Battle &m_battle;
    const CombatHooks &m_hooks;
    int m_index = -1;
    const Unit *m_unit = nullptr;
    const UnitDefinition *m_definition = nullptr;
    const PilotDefinition *m_pilot = nullptr;
    bool m_hasTarget = false; // the unit's own target is alive: the range counts
    float m_leadShare = 1.0f;
    bool m_framed = false, m_ownDriven = false;
    MountFrame m_frame;
    CVec3 m_ownVelocity;
    int m_drivenTarget = -1;
    CVec3 m_targetVelocity;
};
