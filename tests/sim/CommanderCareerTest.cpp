/*
 * Runs one commander slot at a time through promotion, escape in a capsule, return to a base and
 * repair, on the fixture's small mod so that each expected number can be worked out by hand. A
 * test writes experience, points or durability straight into the flown unit, then calls
 * commanderTurns, usually for 14 ms, or a single career function. The slot is the lasting
 * identity: a turn can put another unit in it, so tests read the unit number from the slot again
 * afterwards. The fixture's hooks record effects, sounds, trips and opened hangars, which shows
 * what a turn asked of the rest of the game.
 */
#include "EconomyFixture.h"

#include "sim/CommanderCareer.h"
#include "sim/Commanders.h"
#include "sim/ComputerCommanders.h"

using namespace economy;

TEST(Promotion, ThePilotRisesOnceTheExperienceReachesTheNextPilotsBasicExperience)
{
    Fixture f;
    const int slot = f.commander(Flagship, Rookie);
    const int unit = f.battle.commanders[size_t(slot)].unit;
    f.unit(unit).exp = 99.0f;
    commanderTurns(f.battle, 14, f.hooks);
    EXPECT_EQ(f.unit(unit).pilot, Rookie);
    EXPECT_TRUE(f.effects.empty());

    // Exactly the veteran's basicexp, so the threshold itself counts, while 99 above was one
    // short.
    f.unit(unit).exp = 100.0f;
    f.unit(unit).points = 40.0f;
    commanderTurns(f.battle, 14, f.hooks);
    // The same unit, now with the veteran in it; its experience and points stay.
    EXPECT_EQ(f.battle.commanders[size_t(slot)].unit, unit);
    EXPECT_EQ(f.unit(unit).type, Flagship);
    EXPECT_EQ(f.unit(unit).pilot, Veteran);
    EXPECT_FLOAT_EQ(f.unit(unit).exp, 100.0f);
    EXPECT_FLOAT_EQ(f.unit(unit).points, 40.0f);
    EXPECT_EQ(f.effects, std::vector<int>{7});
    EXPECT_EQ(f.sounds, std::vector<int>{8});
    EXPECT_EQ(f.battle.teams[0].promotions, 1);
    // The veteran has nowhere to rise to.
    f.unit(unit).exp = 1e6f;
    commanderTurns(f.battle, 14, f.hooks);
    EXPECT_EQ(f.battle.teams[0].promotions, 1);
}

TEST(Promotion, ReplacingTheUnitKeepsPilotExperienceAndPoints)
{
    Fixture f;
    const int slot = f.commander(Flagship, Veteran);
    const int old = f.battle.commanders[size_t(slot)].unit;
    f.unit(old).exp = 250.0f;
    f.unit(old).points = 30.0f;
    const int now = replaceUnit(f.battle, old, Frigate);
    ASSERT_GE(now, 0);
    EXPECT_EQ(f.battle.commanders[size_t(slot)].unit, now);
    EXPECT_EQ(f.unit(now).type, Frigate);
    EXPECT_EQ(f.unit(now).pilot, Veteran);
    EXPECT_FLOAT_EQ(f.unit(now).exp, 250.0f);
    EXPECT_FLOAT_EQ(f.unit(now).points, 30.0f);
    // The old one leaves quietly with the next sweep.
    EXPECT_TRUE(f.unit(old).retired);
    EXPECT_LT(f.unit(old).durability, 0.0f);
    // The commander already flies a frigate, so asking for the same type again makes no new unit
    // and gives -1.
    EXPECT_EQ(replaceUnit(f.battle, now, Frigate), -1);
}

TEST(Capsule, KeepsHalfThePointsAndHalfTheExperienceAboveTheBasicExperience)
{
    Fixture f;
    const int base = f.make(Base, 1, 300.0f, 200.0f);
    const int slot = f.commander(Flagship, Veteran, 1, 50.0f, 60.0f);
    Unit &wreck = f.flown(slot);
    // The veteran's basic 100 is kept whole and only the 300 above it is halved, which leaves 250.
    wreck.exp = 100.0f + 300.0f;
    wreck.points = 80.0f;
    wreck.a = 45.0f;
    // Durability below 0 triggers the escape; the flagship's capsule="1" names the unit type that
    // replaces it.
    wreck.durability = -3.0f;
    commanderTurns(f.battle, 14, f.hooks);
    const int capsule = f.battle.commanders[size_t(slot)].unit;
    ASSERT_NE(capsule, -1);
    const Unit &c = f.unit(capsule);
    EXPECT_EQ(c.type, Capsule);
    EXPECT_EQ(c.pilot, Veteran);
    EXPECT_FLOAT_EQ(c.exp, 100.0f + 150.0f);
    EXPECT_FLOAT_EQ(c.points, 40.0f);
    EXPECT_FLOAT_EQ(c.x, 50.0f);
    EXPECT_FLOAT_EQ(c.a, 45.0f);
    EXPECT_TRUE(c.ai);
    EXPECT_EQ(f.battle.teams[1].capsules, 1);
    // It heads home to its team's (only) base.
    ASSERT_EQ(f.trips.size(), 1u);
    EXPECT_EQ(f.trips[0].unit, capsule);
    EXPECT_FLOAT_EQ(f.trips[0].x, f.unit(base).x);
    // A capsule that is shot down has nothing to escape in.
    f.unit(capsule).durability = -1.0f;
    commanderTurns(f.battle, 14, f.hooks);
    EXPECT_EQ(f.battle.commanders[size_t(slot)].unit, capsule);
    EXPECT_EQ(f.battle.teams[1].capsules, 1);
    // Experience below the basic value goes through the same formula without a clamp: 100 + (50 -
    // 100) / 2 = 75, so the result is higher than what went in.
    EXPECT_EQ(capsuleExperience(50.0f, 100.0f), 75.0f);
}

TEST(Capsule, TheHumansCapsuleNearAFinishedBaseOpensTheHangar)
{
    Fixture f;
    const int base = f.make(Base, 0, 200.0f, 200.0f);
    f.make(Base, 1, 220.0f, 200.0f); // an enemy's base is no home
    const int slot = f.commander(Capsule, Veteran, 0, 200.0f, 212.0f);
    const int capsule = f.battle.commanders[size_t(slot)].unit;
    // The human's capsule needs both playerUnit and ai = false here; computer capsules wait out a
    // timer in the base instead of opening the hangar.
    f.battle.playerUnit = capsule;
    f.unit(capsule).ai = false;
    f.unit(capsule).exp = 123.9f;
    f.unit(capsule).points = 45.5f;
    // 12 away: beyond 2 × 5 + 1.
    commanderTurns(f.battle, 14, f.hooks);
    EXPECT_TRUE(f.hangars.empty());
    f.unit(capsule).y = 210.5f;
    // Now 10.5 from the base's centre, inside the limit of 11.
    commanderTurns(f.battle, 14, f.hooks);
    ASSERT_EQ(f.hangars.size(), 1u);
    // The hook gets the new docked flagship, not the capsule, and playerUnit has already moved to
    // it.
    const int unit = f.hangars[0];
    EXPECT_EQ(f.battle.playerUnit, unit);
    EXPECT_EQ(f.battle.commanders[size_t(slot)].unit, unit);
    EXPECT_EQ(f.unit(unit).type, Flagship);
    EXPECT_EQ(f.unit(unit).dockedIn, base);
    EXPECT_FALSE(f.unit(unit).ai);
    EXPECT_FLOAT_EQ(f.unit(unit).exp, 123.9f);
    EXPECT_TRUE(f.unit(capsule).retired);
    const HangarOffer offer = hangarOffer(f.battle, unit);
    // The flagship's point multiplier 2 times its durability 100 times 10, so 2000.
    EXPECT_FLOAT_EQ(offer.cost, 2.0f * 100.0f * 10.0f);
    EXPECT_EQ(offer.caption, QStringLiteral("flagship/6/[]"));
    // Fractions are cut, not rounded: 123.9 shows as 123 and 45.5 as 45.
    EXPECT_EQ(offer.stats, QStringLiteral("EXP:/8/123/n//0/POINT:/8/45"));
}

TEST(Capsule, TheComputersCapsuleWaitsInTheNearestBaseThenLeaves)
{
    Fixture f;
    f.make(Base, 2, 300.0f, 300.0f);
    const int near = f.make(Base, 2, 120.0f, 100.0f);
    int route = 5;
    // Captured by reference, so setting route to 1 later brings the capsule home without replacing
    // the hook.
    f.hooks.routeLength = [&route](int) { return route; };
    const int slot = f.commander(Capsule, Rookie, 2, 100.0f, 100.0f);
    const int capsule = f.battle.commanders[size_t(slot)].unit;
    // Still on its way.
    commanderTurns(f.battle, 14, f.hooks);
    EXPECT_EQ(f.battle.commanders[size_t(slot)].unit, capsule);
    route = 1;
    commanderTurns(f.battle, 14, f.hooks);
    const CommanderSlot &c = f.battle.commanders[size_t(slot)];
    // Copied out because c refers to the live slot, whose unit may change when the wait ends.
    const int unit = c.unit;
    ASSERT_NE(unit, capsule);
    EXPECT_EQ(f.unit(unit).type, Flagship);
    EXPECT_EQ(f.unit(unit).dockedIn, near);
    EXPECT_TRUE(f.unit(unit).ai);
    EXPECT_FLOAT_EQ(c.timer, 2.0f * 100.0f * 10.0f);
    // It waits out the timer in the base, then leaves turned round.
    int steps = 0;
    // Leaving can either undock this unit or put another type in the slot, so both end the loop;
    // 1000 only stops a wait that never ends.
    while (f.battle.commanders[size_t(slot)].unit == unit && f.unit(unit).dockedIn >= 0 && steps < 1000) {
        commanderTurns(f.battle, 14, f.hooks);
        ++steps;
    }
    // 143 slices make 2002 ms and use up the timer; the 144th turn is the departure.
    EXPECT_EQ(steps, 144); // 2000 ms in slices of 14, then the turn it leaves
    const Unit &out = f.flown(slot);
    EXPECT_EQ(out.dockedIn, -1);
    EXPECT_FLOAT_EQ(out.a, 180.0f);
    // The rookie's list holds both types, so either is a valid choice.
    EXPECT_TRUE(out.type == Flagship || out.type == Frigate);
}

TEST(Capsule, TheComputersStrategyLeavesTheWaitInTheBaseToTheCapsulesTurn)
{
    Fixture f;
    const int base = f.make(Base, 2, 120.0f, 100.0f);
    f.hooks.routeLength = [](int) { return 1; };
    const int slot = f.commander(Capsule, Rookie, 2, 100.0f, 100.0f);
    commanderTurns(f.battle, 14, f.hooks);
    const int unit = f.battle.commanders[size_t(slot)].unit;
    ASSERT_EQ(f.unit(unit).dockedIn, base);
    // Both run every tick, as in the game: the strategy's repair rule, which undocks a docked
    // flagship, must not cut the wait short nor take the turn round and the change of unit.
    int steps = 0;
    while (f.battle.commanders[size_t(slot)].unit == unit && f.unit(unit).dockedIn >= 0 && steps < 1000) {
        commanderTurns(f.battle, 14, f.hooks);
        computerCommanders(f.battle, nullptr, 14.0f);
        ++steps;
    }
    // The same count as without the strategy running, which shows that it neither shortens nor
    // lengthens the wait.
    EXPECT_EQ(steps, 144);
    EXPECT_FLOAT_EQ(f.flown(slot).a, 180.0f);
}

TEST(Repair, PaysTheMissingDurabilityFromThePointsAndRefillsTheMagazines)
{
    Fixture f;
    const struct {
        float points;
        float durabilityAfter, pointsAfter, paid;
    } cases[] = {
        {1000.0f, 100.0f, 880.0f, 120.0f}, // the whole 60 missing, at 2 points each
        {100.0f, 90.0f, 0.0f, 100.0f},     // as much as the points cover
        {-20.0f, 40.0f, -20.0f, 0.0f},     // points lost to friendly fire pay nothing
    };
    for (const auto &c : cases) {
        const int slot = f.commander(Flagship, Rookie);
        const int u = f.battle.commanders[size_t(slot)].unit;
        // 60 of 100 are missing. At 2 points each, 100 points buy 50, which gives 90 in the second
        // case.
        f.unit(u).durability = 40.0f;
        f.unit(u).points = c.points;
        f.unit(u).plugs[0].bullets = 1;
        const RepairBill bill = repairAtBase(f.battle, u);
        EXPECT_FLOAT_EQ(bill.paid, c.paid);
        EXPECT_FLOAT_EQ(f.unit(u).durability, c.durabilityAfter);
        EXPECT_FLOAT_EQ(f.unit(u).points, c.pointsAfter);
        // The magazine is filled in every case, even when the points are negative.
        EXPECT_EQ(f.unit(u).plugs[0].bullets, 4);
        // Three missing slugs at 3 points each. This 9 is billed but not taken from the points:
        // 1000 - 120 leaves 880.
        EXPECT_FLOAT_EQ(bill.ammunition, 3.0f * 3.0f);
        // Ammunition does count towards the time: (9 + 120) * 5 = 645 in the first case, and still
        // 45 when nothing is paid.
        EXPECT_FLOAT_EQ(bill.dockingTime, (9.0f + c.paid) * 5.0f);
    }
}
