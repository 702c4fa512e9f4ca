// The base's shop on a small mod whose prices are worked out by hand.
#include "EconomyFixture.h"

#include "sim/BaseShop.h"

using namespace economy;

namespace {

// The flagship (durability 100, points × 2) carries the clip in slot 0: a magazine of 4, slugs
// (point 3) or shells (point 5; loading them turns the clip into the drum, durability 40). Its
// skill 0 costs 7 points; the rookie calls its escort of one frigate for 30 and flies flagships
// (price 100 × 2) and frigates (50 × 1).
const char *kShopUnits = "<units>"
                         "<unit name=\"flagship\" durability=\"100\" pointmultiplier=\"2\" capsule=\"1\">"
                         "<slot name=\"main\" initplug=\"0\"/><slot name=\"spare\"/><skill id=\"0\"/></unit>"
                         "<unit name=\"capsule\" durability=\"10\" radius=\"1\"/>"
                         "<unit name=\"base\" buildingtype=\"1\" durability=\"1000\" radius=\"5\"/>"
                         "<unit name=\"frigate\" durability=\"50\" capsule=\"1\"/>"
                         "</units>";
const char *kShopPlugs = "<plugs>"
                         "<plug name=\"clip\" maxbulletcount=\"4\" durability=\"20\"><muzzle y=\"1\"/>"
                         "<bullet id=\"0\"/><bullet id=\"1\" changeplug=\"1\"/></plug>"
                         "<plug name=\"drum\" maxbulletcount=\"4\" durability=\"40\" initbullet=\"1\"><muzzle y=\"1\"/>"
                         "<bullet id=\"0\" changeplug=\"0\"/><bullet id=\"1\"/></plug>"
                         "</plugs>";
const char *kShopBullets = "<bullets><bullet name=\"slug\" point=\"3\"/><bullet name=\"shell\" point=\"5\"/></bullets>";
const char *kShopPilots = "<pilots><pilot name=\"rookie\" callpoint=\"30\" startunit=\"0\">"
                          "<unit id=\"0\"/><unit id=\"3\"/><soldier id=\"3\"/></pilot></pilots>";
const char *kShopSkills = "<skills><skill fname=\"burst\" point=\"7\"/></skills>";

struct Shop : Fixture {
    int u = -1;
    Shop() : Fixture(ModTexts{kShopUnits, kShopPlugs, kShopBullets, kShopPilots, kShopSkills})
    {
        u = make(Flagship);
        unit(u).pilot = 0;
    }
    PlugInstance &clip() { return unit(u).plugs[0]; }
};

} // namespace

TEST(BaseShop, PricesOfReloadsAndRepairs)
{
    Shop f;
    EXPECT_EQ(f.clip().bullets, 4);
    EXPECT_FLOAT_EQ(reloadCost(f.battle, f.u, 0), 0.0f);
    f.clip().bullets = 1;
    f.clip().durability = 15.0f;
    f.unit(f.u).durability = 60.0f;
    EXPECT_FLOAT_EQ(reloadCost(f.battle, f.u, 0), 9.0f);
    EXPECT_FLOAT_EQ(reloadCost(f.battle, f.u, 1), 0.0f); // an empty slot
    EXPECT_FLOAT_EQ(repairCost(f.battle, f.u, 0), 80.0f);
    EXPECT_FLOAT_EQ(repairCost(f.battle, f.u, 1), 10.0f);
    EXPECT_FLOAT_EQ(totalReloadCost(f.battle, f.u), 9.0f);
    EXPECT_FLOAT_EQ(totalRepairCost(f.battle, f.u), 90.0f);
}

TEST(BaseShop, ShortPointsBuyTheirShareAndLeaveNothing)
{
    // A reload of 12 (4 missing slugs at 3 points) with 3 points: a quarter of the shots.
    Shop f;
    f.clip().bullets = 0;
    f.unit(f.u).points = 3.0f;
    EXPECT_FLOAT_EQ(fillPlug(f.battle, f.u, 0), 12.0f);
    EXPECT_EQ(f.clip().bullets, 1);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, 0.0f);

    f.unit(f.u).durability = 60.0f;
    f.unit(f.u).points = 20.0f;
    EXPECT_FLOAT_EQ(fixLine(f.battle, f.u, 0), 80.0f);
    EXPECT_FLOAT_EQ(f.unit(f.u).durability, 70.0f);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, 0.0f);

    // Owing points buys nothing, and the debt stays.
    f.unit(f.u).points = -5.0f;
    EXPECT_FLOAT_EQ(fillPlug(f.battle, f.u, 0), 9.0f);
    EXPECT_EQ(f.clip().bullets, 1);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, -5.0f);
}

TEST(BaseShop, EverythingAtOnceOrNothing)
{
    Shop f;
    f.clip().bullets = 0;
    f.clip().durability = 10.0f;
    f.unit(f.u).durability = 90.0f;
    f.unit(f.u).points = 39.0f; // the repairs cost 20 + 20
    EXPECT_FLOAT_EQ(fixAll(f.battle, f.u), 40.0f);
    EXPECT_FLOAT_EQ(f.unit(f.u).durability, 90.0f);
    EXPECT_FLOAT_EQ(f.clip().durability, 10.0f);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, 39.0f);
    EXPECT_FLOAT_EQ(fillAll(f.battle, f.u), 12.0f);
    EXPECT_EQ(f.clip().bullets, 4);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, 27.0f);
    f.unit(f.u).points = 40.0f;
    EXPECT_FLOAT_EQ(fixAll(f.battle, f.u), 40.0f);
    EXPECT_FLOAT_EQ(f.unit(f.u).durability, 100.0f);
    EXPECT_FLOAT_EQ(f.clip().durability, 20.0f);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, 0.0f);
    // Nothing missing: nothing to pay and no wait.
    EXPECT_FLOAT_EQ(fixAll(f.battle, f.u), 0.0f);
}

TEST(BaseShop, AnotherBulletKindChargesTheDifferenceAndMayChangeThePlug)
{
    Shop f;
    // Two slugs left (worth 6) for a magazine of shells (20): 14 to pay.
    f.clip().bullets = 2;
    f.clip().durability = 10.0f; // half worn
    EXPECT_FLOAT_EQ(bulletChangeCost(f.battle, f.u, 0, 1), 14.0f);
    f.unit(f.u).points = 7.0f; // half the price: half a magazine
    EXPECT_FLOAT_EQ(changeBullet(f.battle, f.u, 0, 1), 14.0f);
    EXPECT_EQ(f.clip().bulletType, 1);
    EXPECT_EQ(f.clip().bullets, 2);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, 0.0f);
    EXPECT_EQ(f.clip().plug, 1); // the clip became the drum, as worn
    EXPECT_FLOAT_EQ(f.clip().durability, 20.0f);
    // Back to slugs pays out: a full magazine of slugs (12) less two shells (10).
    EXPECT_FLOAT_EQ(bulletChangeCost(f.battle, f.u, 0, 0), 2.0f);
    f.clip().bullets = 4;
    EXPECT_FLOAT_EQ(bulletChangeCost(f.battle, f.u, 0, 0), -8.0f);
    EXPECT_FLOAT_EQ(changeBullet(f.battle, f.u, 0, 0), 8.0f);
    EXPECT_EQ(f.clip().bulletType, 0);
    EXPECT_EQ(f.clip().bullets, 4);
    EXPECT_EQ(f.clip().plug, 0);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, 8.0f);
    // A kind the plug does not take, or an empty slot: nothing.
    EXPECT_FLOAT_EQ(changeBullet(f.battle, f.u, 0, 2), 0.0f);
    EXPECT_FLOAT_EQ(changeBullet(f.battle, f.u, 1, 0), 0.0f);
}

TEST(BaseShop, SkillUsesBoughtAndRefunded)
{
    Shop f;
    f.unit(f.u).points = 10.0f;
    EXPECT_FLOAT_EQ(buySkill(f.battle, f.u, 0), 7.0f);
    EXPECT_EQ(f.unit(f.u).skillUses[0], 1);
    EXPECT_FLOAT_EQ(buySkill(f.battle, f.u, 0), 0.0f); // 3 points left
    EXPECT_FLOAT_EQ(buySkill(f.battle, f.u, 1), 0.0f); // no skill in that slot
    // A refund pays back and still counts towards the countdown.
    EXPECT_FLOAT_EQ(refundSkill(f.battle, f.u, 0), 7.0f);
    EXPECT_EQ(f.unit(f.u).skillUses[0], 0);
    EXPECT_FLOAT_EQ(f.unit(f.u).points, 10.0f);
    EXPECT_FLOAT_EQ(refundSkill(f.battle, f.u, 0), 0.0f);
    f.unit(f.u).skillUses[0] = kMaxSkillUses;
    EXPECT_FLOAT_EQ(buySkill(f.battle, f.u, 0), 0.0f);
    EXPECT_EQ(f.unit(f.u).skillUses[0], kMaxSkillUses);
}

TEST(BaseShop, AnotherVehicleAndReinforcements)
{
    Shop f;
    f.unit(f.u).points = 49.0f;
    float price = -1.0f;
    EXPECT_FLOAT_EQ(vehiclePrice(f.battle, f.u, 1), 50.0f);
    EXPECT_EQ(buyVehicle(f.battle, f.u, 1, &price), -1);
    EXPECT_FLOAT_EQ(price, 0.0f);
    f.unit(f.u).points = 80.0f;
    const int frigate = buyVehicle(f.battle, f.u, 1, &price);
    ASSERT_GE(frigate, 0);
    EXPECT_FLOAT_EQ(price, 50.0f);
    EXPECT_EQ(f.unit(frigate).type, Frigate);
    EXPECT_EQ(f.unit(frigate).pilot, 0);
    EXPECT_FLOAT_EQ(f.unit(frigate).points, 30.0f);
    // The escort: one frigate for 30 points, then no points for another.
    EXPECT_FLOAT_EQ(callReinforcements(f.battle, frigate), 30.0f);
    int escorts = 0;
    f.battle.forEachUnit([&](int, const Unit &e) { escorts += e.captain == frigate ? 1 : 0; });
    EXPECT_EQ(escorts, 1);
    EXPECT_FLOAT_EQ(f.unit(frigate).points, 0.0f);
    EXPECT_FLOAT_EQ(callReinforcements(f.battle, frigate), 0.0f);
}
