// The frame pass: every instance ages, moves and sprays its particles once a displayed
// frame, and the ones shown become quads.
#include "fx/EffectTable.h"

#include "data/GraphicEffectDefinition.h"
#include "fx/EffectQuads.h"

#include <cmath>

bool EffectTable::update(int slot, EffectInstance &e, const EffectFrameInput &input)
{
    const GraphicEffectDefinition &d = *e.definition;
    if (e.life < 1) {
        // A paused frame keeps a hidden instance as it is: it neither shows nor goes.
        if (input.paused)
            return false;
        if (e.ended) {
            const int endwith = d.endwith;
            const CVec3 start = e.start, direction = e.end.minus(e.start);
            remove(slot);
            if (endwith >= 0)
                spawnEffect(endwith, start, direction);
        } else {
            e.ended = true;
        }
        return false;
    }
    if (!input.paused)
        e.life = std::max(0, int(std::trunc(float(e.life) - input.effectTime)));
    if (d.speed != 0.0f) {
        const CVec3 dir = e.end.minus(e.start).normalized();
        if (const EffectInstance *parent = instance(e.parent)) {
            // A follower keeps its place on its parent's line, paused or not.
            const CVec3 base = parent->start;
            if (d.speed > 0.0f)
                e.start = base.plus(dir.scaled(d.speed * float(int(d.durability) - e.life)));
            else
                e.start = base.minus(dir.scaled(d.speed * float(e.life)));
            e.end = e.start.plus(dir);
        } else if (!input.paused) {
            CVec3 step = dir.scaled(d.speed * input.effectTime);
            e.end.add(step);
            if (d.chaos > 0.0f)
                step = step.scaled(1.0f - d.chaos).plus(randomDirection().scaled(input.effectTime * d.chaos));
            e.start.add(step);
        }
    }
    return true;
}

void EffectTable::spray(int slot, const EffectFrameInput &input)
{
    EffectInstance &e = m_slots[size_t(slot)];
    const GraphicEffectDefinition &d = *e.definition;
    if (input.paused || d.particle < 0)
        return;
    if (e.particleTimer <= 0.0f && e.spraysLeft != 0) {
        for (unsigned k = 0; k < d.particlecount; ++k) {
            const CVec3 u = randomDirection();
            // The instance stays where it is: spawning fills other slots only.
            const CVec3 from = m_slots[size_t(slot)].start.plus(u.scaled(d.particledist));
            const int particle = spawnEffect(d.particle, from, u);
            if (particle < 0)
                continue;
            if (d.particlefollow)
                m_slots[size_t(particle)].parent = slot;
        }
        EffectInstance &self = m_slots[size_t(slot)];
        self.particleTimer = d.particledelay;
        --self.spraysLeft;
    } else {
        e.particleTimer -= input.effectTime;
    }
}

void EffectTable::framePass(const EffectFrameInput &input, std::vector<EffectQuad> &quads)
{
    m_drawList.clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!m_used[size_t(slot)])
            continue;
        EffectInstance &e = m_slots[size_t(slot)];
        if (!e.definition) {
            remove(slot);
            continue;
        }
        if (update(slot, e, input))
            m_drawList.push_back(slot);
    }
    const EffectQuadBuilder builder(*this, input);
    for (int slot : m_drawList) {
        spray(slot, input);
        EffectInstance &e = m_slots[size_t(slot)];
        // A chain to a slot that went, ended or shows something else is cut.
        if (e.chain != -1) {
            const EffectInstance *next = instance(e.chain);
            if (!next || next->ended || next->effect != e.effect)
                e.chain = -1;
        }
        builder.append(e, quads);
    }
}
