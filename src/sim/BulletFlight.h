#pragma once

#include <cstddef>
#include <vector>

class AttributeRepository;
class Battle;
struct CombatHooks;

// The share of the way that each bullet type turns in a step of `dt`, towards its target
// (`guide`) and towards a random direction (`chaos`): 1 − (1 − rate)^dt. A power is dear,
// every turning bullet needs one or two a step, and they differ only by type: the pass works
// them out once.
class BulletPulls {
public:
    BulletPulls(const AttributeRepository *definitions, float dt);
    float guide(int type) const { return inTable(type) ? m_guide[std::size_t(type)] : 0.0f; }
    float chaos(int type) const { return inTable(type) ? m_chaos[std::size_t(type)] : 0.0f; }
    float dt() const { return m_dt; }

private:
    bool inTable(int type) const { return type >= 0 && std::size_t(type) < m_guide.size(); }

    std::vector<float> m_guide, m_chaos;
    float m_dt = 0.0f;
};

// Moves bullet `index` by `dt` steps: carried along by its firing unit's velocity (`inertia`),
// speeding up, wandering (`chaos`), homing on its target once it has flown its
// `guidedistance`, and ageing. A guided bullet does not age before it homes.
void bulletStep(Battle &battle, int index, float dt, const CombatHooks &hooks);
// The same with the pulls of the pass, which must be made for its `dt`.
void bulletStep(Battle &battle, int index, const BulletPulls &pulls, const CombatHooks &hooks);
