/*
 * Manages a fixed pool of effect instances that the rest of the effect code addresses by slot
 * number. A spawn resolves the level replacement, takes the lowest free slot and fills it from the
 * definition, then does the same for the begin-with effects. The used flags, the count and the
 * first-free mark must change together. An emptied slot is handed out again, so a slot number kept
 * for long may come to mean another instance.
 */
#include "fx/EffectTable.h"

#include "data/GraphicEffectDefinition.h"
#include "math/Angles.h"
#include "math/Random.h"

#include <cmath>

EffectTable::EffectTable(Random &random) : m_random(random), m_slots(size_t(kSlots)), m_used(size_t(kSlots), 0)
{
    m_drawList.reserve(size_t(kSlots));
}

const GraphicEffectDefinition *EffectTable::definition(int effect) const
{
    return definitions && effect >= 0 ? definitions(effect) : nullptr;
}

int EffectTable::shownEffect(int n) const
{
    // The levels compare as unsigned numbers: a negative level hides everything above 0.
    const unsigned level = unsigned(effectLevel);
    for (int step = 0; step <= kMaxReplaceSteps; ++step) {
        const GraphicEffectDefinition *d = definition(n);
        if (!d)
            return -1;
        // At level 4, an effect 10 of level 6 with replace 11 moves on to 11, which is returned if
        // its level is 4 or less. A negative replace has no definition and ends the search with
        // −1.
        if (d->level <= level)
            return n;
        n = d->replace;
    }
    return -1;
}

EffectInstance *EffectTable::instance(int slot)
{
    return slot >= 0 && slot < kSlots && m_used[size_t(slot)] ? &m_slots[size_t(slot)] : nullptr;
}

const EffectInstance *EffectTable::instance(int slot) const
{
    return slot >= 0 && slot < kSlots && m_used[size_t(slot)] ? &m_slots[size_t(slot)] : nullptr;
}

int EffectTable::takeSlot()
{
    for (int i = m_firstFree; i < kSlots; ++i)
        if (!m_used[size_t(i)]) {
            // The slot is not marked used here; create does that once the instance is filled.
            m_firstFree = i + 1;
            return i;
        }
    m_firstFree = kSlots;
    return -1;
}

void EffectTable::remove(int slot)
{
    if (!instance(slot))
        return;
    m_used[size_t(slot)] = 0;
    m_slots[size_t(slot)] = EffectInstance{};
    --m_count;
    // Lowering the mark keeps the rule that no slot below it is empty; otherwise takeSlot would
    // pass over this one.
    if (slot < m_firstFree)
        m_firstFree = slot;
}

void EffectTable::clear()
{
    for (int i = 0; i < kSlots; ++i)
        remove(i);
    m_firstFree = 0;
}

int EffectTable::create(int effect, const GraphicEffectDefinition &d, const CVec3 &start, const CVec3 &end)
{
    const int slot = takeSlot();
    if (slot < 0)
        return -1;
    EffectInstance &e = m_slots[size_t(slot)];
    e = EffectInstance{};
    // The instance keeps a pointer to the definition, which must therefore outlive it.
    e.definition = &d;
    e.effect = effect;
    e.start = start;
    e.end = end;
    e.life = int(d.durability);
    e.keep = d.keep;
    e.particleTimer = d.firstparticledelay;
    e.spraysLeft = int(d.particlespraycount);
    if (d.randomrotate) {
        e.angle = float(m_random.below(360));
        e.spin = m_random.next() % 2 == 1 ? 1 : -1;
    }
    m_used[size_t(slot)] = 1;
    ++m_count;
    return slot;
}

int EffectTable::spawnEffect(int n, const CVec3 &position, const CVec3 &vector)
{
    const int shown = shownEffect(n);
    const GraphicEffectDefinition *d = definition(shown);
    if (!d)
        return -1;
    const int slot = create(shown, *d, position, position.plus(vector));
    if (slot < 0)
        return -1;
    // The begin-with effects, each with its own begin-with, walked as a loop: a chain of
    // more effects than the definition table holds comes back to itself and is cut there
    // instead of filling the table (and the stack).
    int next = d->beginwith;
    for (int depth = 0; next >= 0 && depth < kMaxReplaceSteps; ++depth) {
        const int shownNext = shownEffect(next);
        const GraphicEffectDefinition *nd = definition(shownNext);
        // A begin-with effect that cannot be made ends the walk, but the first instance stands and
        // its slot is still returned.
        if (!nd || create(shownNext, *nd, position, position.plus(vector)) < 0)
            break;
        next = nd->beginwith;
    }
    return slot;
}

// A life of −1 sends an instance through the usual ending in update: one unpaused frame hides it,
// the next removes it and spawns its end-with effect. The caller's references are left as they
// are.
void EffectTable::releaseAttachedEffects(std::span<const int> references)
{
    for (int r : references)
        if (EffectInstance *e = instance(r); e && !e->keep)
            e->life = -1;
}

CVec3 EffectTable::randomDirection()
{
    const double yaw = degreesToRadians(m_random.below(360));
    const double pitch = degreesToRadians(m_random.below(180) - 90);
    // The result has unit length without normalising; yaw 90 and pitch 0 give (0, 1, 0).
    return {float(std::cos(pitch) * std::cos(yaw)), float(std::cos(pitch) * std::sin(yaw)), float(std::sin(pitch))};
}
