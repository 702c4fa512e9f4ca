#include "BuiltMod.h"
#include "support/RecordingLog.h"

#include "data/AttributeRepository.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Repository {
    RecordingLog log;
    AttributeRepository defs{log, builtMod()};
    Repository()
    {
        defs.readUnits();
        defs.readPlugs();
        defs.readPilots();
        defs.readBullets();
        defs.readSkills();
    }
};

// What a skirmish needs of each playable race: a base first in its build list, the other
// three building types, vehicles of all four classes, a capsule and six pilots who can fly
// their race's units.
TEST(DefaultMod, PlayableRacesCanFightASkirmish)
{
    Repository r;
    ASSERT_EQ(r.defs.raceCount(), 4);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const RaceDefinition &race = *r.defs.race(n);
        ASSERT_GE(race.buildings[0], 0);
        EXPECT_EQ(r.defs.unit(race.buildings[0])->buildingtype, 1u);
        std::set<unsigned> buildingTypes;
        for (int id : race.buildings)
            if (id >= 0) {
                buildingTypes.insert(r.defs.unit(id)->buildingtype);
                EXPECT_EQ(r.defs.unit(id)->race, unsigned(n));
            }
        EXPECT_EQ(buildingTypes, (std::set<unsigned>{1, 2, 3, 4}));

        const UnitDefinition &capsule = *r.defs.unit(int(race.capsule));
        EXPECT_EQ(capsule.race, unsigned(n));
        EXPECT_EQ(capsule.capsule, -1);

        std::set<unsigned> vehicleTypes;
        for (int u = 0; u < r.defs.unitCount(); ++u) {
            const UnitDefinition &unit = *r.defs.unit(u);
            if (unit.race != unsigned(n) || unit.buildingtype != 0)
                continue;
            vehicleTypes.insert(unit.type);
            EXPECT_GT(unit.maxspeed, 0.0f) << unit.name.toStdString();
            // Vehicles that can escape bail out into their race's capsule.
            if (unit.capsule != -1) {
                EXPECT_EQ(unit.capsule, int(race.capsule)) << unit.name.toStdString();
            }
        }
        EXPECT_EQ(vehicleTypes, (std::set<unsigned>{0, 1, 2, 3}));

        ASSERT_EQ(race.pilotCount, 6);
        for (int p = 0; p < race.pilotCount; ++p) {
            const PilotDefinition &pilot = *r.defs.pilot(race.pilots[size_t(p)]);
            EXPECT_EQ(r.defs.unit(int(pilot.startunit))->race, unsigned(n)) << pilot.name.toStdString();
            EXPECT_FALSE(pilot.soldiers.empty()) << pilot.name.toStdString();
        }
    }
}

// A promotion must be reachable (more experience than the rank before) and lead back to
// its ancestor; the promoted pilot keeps flying the same race.
TEST(DefaultMod, PromotionChainsClimb)
{
    Repository r;
    int promotions = 0;
    for (int n = 0; n < r.defs.pilotCount(); ++n) {
        const PilotDefinition &pilot = *r.defs.pilot(n);
        if (pilot.upgradeto < 0)
            continue;
        ++promotions;
        const PilotDefinition &next = *r.defs.pilot(pilot.upgradeto);
        SCOPED_TRACE(pilot.name.toStdString());
        EXPECT_GT(next.basicexp, pilot.basicexp);
        EXPECT_EQ(next.ancestor, n);
        EXPECT_GE(pilot.upgradegeffect, 0);
        EXPECT_EQ(r.defs.unit(int(next.startunit))->race, r.defs.unit(int(pilot.startunit))->race);
    }
    EXPECT_GE(promotions, 9);
}

// Each kind of weapon the game knows about has at least one bullet of the mod.
TEST(DefaultMod, BulletsCoverEveryKindOfWeapon)
{
    Repository r;
    struct Kind {
        const char *what;
        bool (*is)(const BulletDefinition &);
    };
    const Kind kinds[] = {
        {"solid damage", [](const BulletDefinition &b) { return b.type == 0; }},
        {"ray damage", [](const BulletDefinition &b) { return b.type == 1; }},
        {"force damage", [](const BulletDefinition &b) { return b.type == 2; }},
        {"particle damage", [](const BulletDefinition &b) { return b.type == 3; }},
        {"guided", [](const BulletDefinition &b) { return b.guide > 0; }},
        {"destroyable", [](const BulletDefinition &b) { return b.destroyable; }},
        {"inertia", [](const BulletDefinition &b) { return b.inertia; }},
        {"knock-back", [](const BulletDefinition &b) { return b.blast > 0; }},
        {"triggers a skill", [](const BulletDefinition &b) { return b.skill >= 0; }},
    };
    for (const Kind &k : kinds) {
        bool found = false;
        for (int n = 0; n < r.defs.bulletCount(); ++n)
            found = found || k.is(*r.defs.bullet(n));
        EXPECT_TRUE(found) << k.what;
    }
    bool magazine = false;
    for (int n = 0; n < r.defs.plugCount(); ++n)
        magazine = magazine || r.defs.plug(n)->maxbulletcount > 0;
    EXPECT_TRUE(magazine);
}

} // namespace
