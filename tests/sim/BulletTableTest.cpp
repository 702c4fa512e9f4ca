// The bullet table: 2048 slots, spawning until full, slots freed and taken again, the walk in
// slot order.
#include "CombatFixture.h"

using namespace combat;

TEST(BulletTable, FillsToItsSlotsThenRefusesAndTakesFreedSlotsAgain)
{
    Fixture f;
    for (int i = 0; i < Battle::kBulletSlots; ++i)
        ASSERT_EQ(f.shoot(Slug, -1, 100, 100, 0, 0), i) << "from the front";
    EXPECT_EQ(f.shoot(Slug, -1, 100, 100, 0, 0), -1) << "full";
    EXPECT_EQ(f.battle.bullets.count(), Battle::kBulletSlots);

    // Freed slots come back last in, first out: 700 is removed before 5, so the next two shots
    // take 5 and then 700.
    f.battle.bullets.remove(700);
    f.battle.bullets.remove(5);
    EXPECT_EQ(f.battle.bullets.get(5), nullptr);
    EXPECT_EQ(f.shoot(Slug, -1, 1, 2, 3, 0), 5) << "the slot freed last";
    EXPECT_EQ(f.shoot(Needle, -1, 1, 2, 3, 0), 700);
    EXPECT_EQ(f.bullet(700).definition, int(Needle));
    // Slot 700 held a slug of speed 2 before, so 4, the needle's own speed, shows that nothing of
    // the old record survives reuse.
    EXPECT_EQ(f.bullet(700).speed, 4.0f) << "a fresh record";

    // The walk is in slot order whatever order the slots were taken in.
    int previous = -1, seen = 0;
    f.battle.bullets.forEach([&](int i, Bullet &) {
        EXPECT_GT(i, previous);
        previous = i;
        ++seen;
    });
    EXPECT_EQ(seen, Battle::kBulletSlots);

    // Clearing also resets the order in which slots are handed out, so the next shot gets slot 0
    // again.
    f.battle.clearTables();
    EXPECT_EQ(f.battle.bullets.count(), 0);
    EXPECT_EQ(f.shoot(Slug, -1, 100, 100, 0, 0), 0);
}

TEST(BulletTable, ABulletTakesItsDefinitionAndItsUnitsTeam)
{
    Fixture f;
    const int gun = f.make(PairGun, 10, 10, 0, 0, 2);
    // Unit 999 does not exist, so the target is stored as -1, while the team comes from the firing
    // unit. Homing starts off because a seeker has to cover its guide distance of 50 first.
    const int b = f.battle.spawnBullet(Seeker, gun, 999, CVec3(1, 2, 3), 45, 10, CVec3(0.5f, 0, 0));
    ASSERT_GE(b, 0);
    const Bullet &s = f.bullet(b);
    EXPECT_EQ(s.team, 2);
    EXPECT_EQ(s.target, -1) << "no such unit";
    EXPECT_EQ(s.speed, 2.0f);
    EXPECT_EQ(s.life, 100.0f);
    EXPECT_EQ(s.strength, 8.0f);
    EXPECT_FALSE(s.homing);
    EXPECT_EQ(s.carried.x, 0.5f);
    EXPECT_EQ(f.battle.spawnBullet(99, gun, -1, CVec3(), 0, 0, CVec3()), -1) << "an undefined type";
}

TEST(BulletTable, TheNextActiveSlotIsFoundAcrossWordsAndNoneAfterTheLast)
{
    Fixture f;
    for (int i = 0; i < 200; ++i)
        f.shoot(Slug, -1, 100, 100, 0, 0);
    for (int i = 0; i < 200; ++i)
        if (i != 3 && i != 64 && i != 130)
            f.battle.bullets.remove(i);
    const BulletTable &t = f.battle.bullets;
    // The search includes its starting slot, so 3 finds 3. The survivors 3, 64 and 130 lie in
    // different blocks of 64. A negative start counts as 0, and a start at the table's size gives
    // -1.
    const int cases[][2] = {{-5, 3},  {0, 3},    {3, 3},     {4, 64},   {63, 64},
                            {64, 64}, {65, 130}, {130, 130}, {131, -1}, {BulletTable::kSlots, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(t.nextActive(c[0]), c[1]) << "from " << c[0];
    f.battle.bullets.remove(130);
    EXPECT_EQ(t.nextActive(65), -1);
}
