#include "sim/Bullet.h"

void Bullet::turnTo(const CVec3 &direction)
{
    anglesOfDirection(direction, &yaw, &pitch);
    m_heading = direction;
    m_headingYaw = std::bit_cast<std::uint32_t>(yaw);
    m_headingPitch = std::bit_cast<std::uint32_t>(pitch);
    m_headingKnown = true;
}

void BulletTable::clear()
{
    m_slots.fill(Bullet{});
    m_used.fill(0);
    // A fresh table hands out slot 0 first and fills from the front; a freed slot is the next
    // one taken.
    for (int i = 0; i < kSlots; ++i)
        m_freeList[std::size_t(i)] = kSlots - 1 - i;
    m_free = kSlots;
    m_count = 0;
}
