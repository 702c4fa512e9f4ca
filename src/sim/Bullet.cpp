#include "sim/Bullet.h"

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
