#pragma once

#include "math/Angles.h"
#include "math/CVec3.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// A shot in flight. The renderer reads its definition (for the model), position, yaw and pitch.
struct Bullet {
    int definition = -1; // bullet definition
    int source = -1;     // the unit that fired it; −1 once that unit is gone
    int target = -1;     // the unit it homes on, −1 for none
    int team = -1;       // the firing unit's team, kept for the battle's counters
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f, pitch = 0.0f; // degrees
    CVec3 carried;                  // the firing unit's velocity, added every step with `inertia`
    float speed = 0.0f;
    float life = 0.0f;     // steps left
    float strength = 0.0f; // against other bullets
    bool homing = false;
    float travelled = 0.0f;
    // The sound that follows a homing bullet; a handle of the window's sound, not simulation.
    int sound = -1;

    CVec3 position() const { return {x, y, z}; }

    // The unit vector the bullet flies along. The flight keeps it as the bullet's state: a
    // bullet that turns is given its new direction as it stands (turnTo), and yaw and pitch
    // are only worked out from it, for the renderer and the scripts. Angles set from outside
    // (a new bullet, a script) are the heading's source instead: when they are no longer, bit
    // for bit, those of the kept vector, it is worked out from them, forwardVector(yaw,
    // pitch). Whoever sets the angles need not know of it.
    CVec3 heading() const
    {
        const std::uint32_t a = std::bit_cast<std::uint32_t>(yaw), b = std::bit_cast<std::uint32_t>(pitch);
        if (!m_headingKnown || a != m_headingYaw || b != m_headingPitch) {
            m_heading = forwardVector(yaw, pitch);
            m_headingYaw = a;
            m_headingPitch = b;
            m_headingKnown = true;
        }
        return m_heading;
    }
    // Turns the bullet to fly along `direction`, a unit vector: the heading becomes that
    // vector, yaw and pitch its angles. Going back from the angles to a vector would take a
    // sine and a cosine of each, every step of every turning bullet, and round the direction
    // each time.
    void turnTo(const CVec3 &direction);

private:
    mutable CVec3 m_heading;
    mutable std::uint32_t m_headingYaw = 0, m_headingPitch = 0; // the angles' bits it was made from
    mutable bool m_headingKnown = false;
};

// The battle's 2048 bullet slots. Spawning and removal are O(1) through a free list; the
// active slots are walked in index order through an occupancy mask, so the order of a pass
// depends only on which slots are taken, never on how they were freed.
class BulletTable {
public:
    static constexpr int kSlots = 2048;

    BulletTable() { clear(); }

    // A free slot holding `b`; −1 when every slot is taken.
    int add(const Bullet &b)
    {
        if (m_free == 0)
            return -1;
        const int index = m_freeList[std::size_t(--m_free)];
        m_slots[std::size_t(index)] = b;
        m_used[std::size_t(index) / 64] |= std::uint64_t(1) << (index % 64);
        ++m_count;
        return index;
    }
    void remove(int index)
    {
        if (!active(index))
            return;
        m_used[std::size_t(index) / 64] &= ~(std::uint64_t(1) << (index % 64));
        m_slots[std::size_t(index)] = Bullet{};
        m_freeList[std::size_t(m_free++)] = index;
        --m_count;
    }
    void clear();

    bool active(int index) const
    {
        return index >= 0 && index < kSlots && (m_used[std::size_t(index) / 64] >> (index % 64) & 1u) != 0;
    }
    Bullet *get(int index) { return active(index) ? &m_slots[std::size_t(index)] : nullptr; }
    const Bullet *get(int index) const { return active(index) ? &m_slots[std::size_t(index)] : nullptr; }
    int count() const { return m_count; }
    // The first active slot at or after `from`; −1 when there is none.
    int nextActive(int from) const
    {
        for (int word = std::max(from, 0) / 64; from < kSlots && word < kSlots / 64; ++word) {
            const int first = std::max(from - word * 64, 0);
            const std::uint64_t bits = m_used[std::size_t(word)] & (~std::uint64_t(0) << first);
            if (bits != 0)
                return word * 64 + std::countr_zero(bits);
        }
        return -1;
    }

    // Calls f(index, bullet) for every active bullet in index order. f may remove the bullet
    // it is given or spawn others; a bullet spawned during the walk is visited when its slot
    // lies after the current one.
    template <typename F>
    void forEach(F &&f)
    {
        for (std::size_t word = 0; word < m_used.size(); ++word)
            for (int from = 0; from < 64;) {
                const std::uint64_t bits = m_used[word] & (~std::uint64_t(0) << from);
                if (bits == 0)
                    break;
                const int bit = std::countr_zero(bits);
                f(int(word * 64) + bit, m_slots[word * 64 + std::size_t(bit)]);
                from = bit + 1;
            }
    }
    template <typename F>
    void forEach(F &&f) const
    {
        for (std::size_t word = 0; word < m_used.size(); ++word)
            for (std::uint64_t bits = m_used[word]; bits != 0; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                f(int(word * 64) + bit, m_slots[word * 64 + std::size_t(bit)]);
            }
    }

private:
    std::array<Bullet, kSlots> m_slots{};
    std::array<std::uint64_t, kSlots / 64> m_used{};
    std::array<int, kSlots> m_freeList{};
    int m_free = 0;
    int m_count = 0;
};
