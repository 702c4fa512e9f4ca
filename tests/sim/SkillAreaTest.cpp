// Skill areas and the skill state of units: where a skill lands, who is inside, how an area
// lives and ends, and casting with uses and reloads.
#include "data/AttributeRepository.h"
#include "sim/Battle.h"
#include "sim/SkillAreas.h"
#include "sim/SkillUse.h"
#include "support/RecordingLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Type numbers of the fixture's units.
enum Type {
    Ship,  // carries skills 0, 1 and 3 in its slots 0, 1 and 2, slot 3 empty
    Dummy, // fake
};

// Skill numbers.
enum Skill {
    Sphere,     // everyone within 10 of the target point, range 50, lasts 5 steps
    Friends,    // friends only
    Foes,       // foes only
    Beam,       // a cylinder of radius 3 from caster to target, range 100
    Forever,    // lasts a time that is not a number
    Everywhere, // a radius that covers the map
};

struct Skills {
    QTemporaryDir dir;
    RecordingLog log;
    std::unique_ptr<AttributeRepository> repository;
    Battle battle{5};

    Skills()
    {
        write("unit.xml", "<units>"
                          "<unit name=\"ship\"><skill id=\"0\"/><skill id=\"1\"/><skill id=\"3\"/></unit>"
                          "<unit name=\"dummy\" fake=\"1\"/>"
                          "</units>");
        write("skill.xml", "<skills>"
                           "<skill fname=\"sphere\" radius=\"10\" range=\"50\" durability=\"5\" reloadtime=\"300\""
                           " globalreloadtime=\"40\"/>"
                           "<skill fname=\"friends\" friendjudge=\"1\" enemyjudge=\"0\" radius=\"10\" reloadtime=\"20\""
                           " globalreloadtime=\"100\"/>"
                           "<skill fname=\"foes\" friendjudge=\"0\" enemyjudge=\"1\" radius=\"10\"/>"
                           "<skill fname=\"beam\" cylinderjudge=\"1\" radius=\"3\" range=\"100\"/>"
                           "<skill fname=\"forever\" durability=\"nan\"/>"
                           "<skill fname=\"everywhere\" radius=\"1000000\"/>"
                           "</skills>");
        repository = std::make_unique<AttributeRepository>(log, dir.path());
        EXPECT_TRUE(repository->readUnits());
        EXPECT_TRUE(repository->readSkills());
        battle.definitions = repository.get();
        // Teams 0 and 1 are allies, team 2 fights them alone, team 3 has no alliance.
        const int alliances[] = {0, 0, 1, -1};
        for (int t = 0; t < Battle::kTeams; ++t) {
            battle.teams[size_t(t)].exists = true;
            battle.teams[size_t(t)].allowAll();
            battle.teams[size_t(t)].alliance = alliances[t];
        }
        battle.resizeGrids(1000.0f, 1000.0f);
    }

    void write(const char *name, const char *text)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    int make(int type, int team, float x, float y, float z = 0.0f)
    {
        const int i = battle.createUnit(type, team, x, y, z, 0.0f);
        EXPECT_GE(i, 0);
        return i;
    }
    // The search grid as the tick's sweep fills it: undocked units only.
    void fillGrid()
    {
        battle.searchGrid.clear();
        battle.forEachUnit([this](int i, const Unit &u) {
            if (u.dockedIn < 0)
                battle.searchGrid.insert(i, u.x, u.y);
        });
    }
    std::vector<int> inside(int area)
    {
        fillGrid();
        std::vector<int> units;
        collectSkillUnits(battle, *battle.skillAreas.area(area), units);
        return units;
    }
};

CVec3 at(float x, float y, float z = 0.0f)
{
    return {x, y, z};
}

} // namespace

TEST(SkillArea, ATargetBeyondRangeIsPulledBackToExactlyRangeAlongTheLine)
{
    Skills s;
    const int caster = s.make(Ship, 0, 100, 100);
    const int area = triggerSkill(s.battle, Sphere, caster, -1, at(100, 100, 0), at(160, 180, 0));
    ASSERT_EQ(area, 0);
    const SkillArea &a = *s.battle.skillAreas.area(area);
    EXPECT_NEAR(a.targetPoint.x, 130.0f, 1e-4);
    EXPECT_NEAR(a.targetPoint.y, 140.0f, 1e-4);
    EXPECT_EQ(a.time, 5.0f);
    EXPECT_EQ(a.source, caster);
    EXPECT_EQ(a.team, 0);

    // 80 away along a slant: pulled to 50 on the same line.
    const int far = triggerSkill(s.battle, Sphere, caster, -1, at(0, 0, 0), at(0, 48, 64));
    const CVec3 p = s.battle.skillAreas.area(far)->targetPoint;
    EXPECT_NEAR(p.length(), 50.0f, 1e-4);
    EXPECT_NEAR(p.y / p.z, 48.0f / 64.0f, 1e-5);
    // Within range it stays.
    const int near = triggerSkill(s.battle, Sphere, caster, -1, at(0, 0, 0), at(0, 20, 0));
    EXPECT_EQ(s.battle.skillAreas.area(near)->targetPoint.y, 20.0f);

    // What cannot become an area.
    EXPECT_EQ(triggerSkill(s.battle, 42, caster, -1, at(0, 0), at(1, 1)), -1) << "no such skill";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(triggerSkill(s.battle, Sphere, caster, -1, at(0, 0), at(nan, 1)), -1);
    EXPECT_EQ(triggerSkill(s.battle, Sphere, caster, -1, at(INFINITY, 0), at(1, 1)), -1);
    // Source and target that are not units count as none: friend and foe then have no side.
    const int loose = triggerSkill(s.battle, Sphere, 511, 9999, at(0, 0), at(1, 1));
    EXPECT_EQ(s.battle.skillAreas.area(loose)->source, -1);
    EXPECT_EQ(s.battle.skillAreas.area(loose)->target, -1);
    EXPECT_EQ(s.battle.skillAreas.area(loose)->team, -1);
}

TEST(SkillArea, FriendsFoesFakesAndTheCylinderDecideWhoIsInside)
{
    Skills s;
    const int caster = s.make(Ship, 0, 100, 100);
    // Around (140, 100): the caster's team, an ally, an enemy, a side without alliance, a
    // dummy, a docked ship, and one just outside the radius.
    const int own = s.make(Ship, 0, 140, 105);
    const int ally = s.make(Ship, 1, 135, 100, 3);
    const int enemy = s.make(Ship, 2, 146, 96);
    const int loner = s.make(Ship, 3, 140, 100, -9);
    s.make(Dummy, 2, 141, 101);
    const int docked = s.make(Ship, 2, 140, 100);
    s.battle.units[size_t(docked)].dockedIn = caster;
    s.make(Ship, 2, 150.5f, 100);

    struct Case {
        const char *what;
        int skill;
        std::vector<int> inside;
    } cases[] = {
        {"everyone", Sphere, {own, ally, enemy, loner}},
        {"the same team and its allies", Friends, {own, ally}},
        {"the other teams", Foes, {enemy, loner}},
    };
    for (const Case &c : cases) {
        const int area = triggerSkill(s.battle, c.skill, caster, -1, at(100, 100), at(140, 100));
        EXPECT_EQ(s.inside(area), c.inside) << c.what;
    }

    // The beam holds whoever is within 3 of the segment, the caster at its start included,
    // and nobody beyond its end.
    Skills b;
    const int archer = b.make(Ship, 0, 100, 100);
    const int onLine = b.make(Ship, 2, 150, 102.5f);
    const int offLine = b.make(Ship, 2, 150, 104);
    const int beyondEnd = b.make(Ship, 2, 184, 100);
    const int nearEnd = b.make(Ship, 2, 181, 101);
    const int beam = triggerSkill(b.battle, Beam, archer, -1, at(100, 100), at(180, 100));
    EXPECT_EQ(b.inside(beam), (std::vector<int>{archer, onLine, nearEnd}));
    // Stretched as far as a float goes by a script, it still holds whoever is near it.
    b.battle.skillAreas.list[size_t(beam)].targetPoint = at(3e38f, -3e38f);
    EXPECT_EQ(b.inside(beam), std::vector<int>{archer});

    // An area that covers the map is searched through the unit list, in the same order.
    const int far = b.make(Ship, 3, 990, 990, 20);
    const int all = triggerSkill(b.battle, Everywhere, archer, -1, at(100, 100), at(100, 100));
    EXPECT_EQ(b.inside(all), (std::vector<int>{archer, onLine, offLine, beyondEnd, nearEnd, far}));
}

TEST(SkillArea, AnAreaRunsEveryStepGetsALastCallAndThenTakesItsCreatedUnitsAlong)
{
    Skills s;
    const int caster = s.make(Ship, 0, 100, 100);
    const int enemy = s.make(Ship, 2, 120, 100);
    // A long area first in the list, then the one under test.
    triggerSkill(s.battle, Sphere, caster, -1, at(100, 100), at(100, 100));
    s.battle.skillAreas.list[0].time = 100.0f;
    triggerSkill(s.battle, Foes, caster, -1, at(100, 100), at(120, 100));
    s.battle.skillAreas.list[1].time = 5.0f;
    struct Call {
        float time;
        std::vector<int> units;
    };
    std::vector<Call> calls;
    std::vector<int> made;
    int newcomer = -1;
    bool makeNewcomer = false;
    const SkillRunner run = [&](SkillArea &area, const std::vector<int> &units) {
        if (area.skill == Sphere) {
            if (makeNewcomer)
                newcomer = s.make(Ship, 0, 0, 0);
            makeNewcomer = false;
            return;
        }
        calls.push_back({area.time, units});
        if (calls.size() == 1) {
            made.push_back(s.make(Ship, 0, 300, 300));
            made.push_back(s.make(Ship, 0, 310, 300));
            area.created = made;
        }
    };
    for (int step = 0; step < 3; ++step) {
        s.fillGrid();
        stepSkillAreas(s.battle, 2.0f, run);
    }
    // 5 → 3 → 1 → −1, and once more at −1.
    ASSERT_EQ(calls.size(), 4u);
    const float times[] = {5, 3, 1, -1};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].time, times[i]) << i;
        EXPECT_EQ(calls[i].units, std::vector<int>{enemy}) << i;
    }
    EXPECT_EQ(s.battle.skillAreas.count(), 2);

    // One created unit is gone before the area ends, and in the step that ends it the earlier
    // area's script makes a unit in the freed slot: that one is not the ending area's own.
    s.battle.removeUnit(made[1]);
    makeNewcomer = true;
    stepSkillAreas(s.battle, 2.0f, run);
    EXPECT_EQ(calls.size(), 4u) << "an area that has run out is not called";
    EXPECT_EQ(s.battle.skillAreas.count(), 1);
    EXPECT_EQ(s.battle.unit(made[0])->durability, -1.0f);
    ASSERT_EQ(newcomer, made[1]);
    EXPECT_GT(s.battle.unit(newcomer)->durability, 0.0f);
    EXPECT_EQ(s.battle.unit(enemy)->durability, 100.0f);

    // A time that is not a number ends the area at the next step instead of never.
    s.battle.skillAreas.clear();
    ASSERT_TRUE(std::isnan(s.repository->skill(Forever)->durability));
    triggerSkill(s.battle, Forever, caster, -1, at(100, 100), at(100, 100));
    int runs = 0;
    stepSkillAreas(s.battle, 2.0f, [&](SkillArea &, const std::vector<int> &) { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(s.battle.skillAreas.count(), 0);
}

TEST(SkillArea, TheListIsBoundedAndClearedWithTheBattle)
{
    Skills s;
    for (int i = 0; i < SkillAreas::kCapacity; ++i)
        ASSERT_EQ(triggerSkill(s.battle, Sphere, -1, -1, at(0, 0), at(1, 1)), i);
    EXPECT_EQ(triggerSkill(s.battle, Sphere, -1, -1, at(0, 0), at(1, 1)), -1);
    s.battle.clearTables();
    EXPECT_EQ(s.battle.skillAreas.count(), 0);
}

TEST(SkillUse, CastingSpendsAUseStartsTheReloadsAndCountsForTheTeam)
{
    Skills s;
    const int caster = s.make(Ship, 1, 100, 100, 4);
    const int enemy = s.make(Ship, 2, 120, 100);
    Unit &u = s.battle.units[size_t(caster)];
    u.skillUses = {2, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    u.skillReloads[1] = 70.0f; // longer than the global reload of slot 0's skill

    const int area = useSkill(s.battle, caster, 0, enemy, at(200, 100, 4));
    ASSERT_GE(area, 0);
    const SkillArea &a = *s.battle.skillAreas.area(area);
    EXPECT_EQ(a.skill, Sphere);
    EXPECT_EQ(a.source, caster);
    EXPECT_EQ(a.target, enemy);
    EXPECT_EQ(a.sourcePoint.x, 100.0f);
    EXPECT_EQ(a.sourcePoint.z, 4.0f);
    EXPECT_EQ(a.targetPoint.x, 150.0f) << "pulled back to the range";
    EXPECT_EQ(u.skillUses[0], 1);
    EXPECT_EQ(u.skillReloads[0], 300.0f);
    EXPECT_EQ(u.skillReloads[1], 70.0f) << "the global reload never shortens a running one";
    EXPECT_EQ(u.skillReloads[2], 40.0f);
    EXPECT_EQ(u.skillReloads[3], 0.0f) << "a slot without a skill waits for nothing";
    EXPECT_EQ(s.battle.teams[1].skillsUsed, 1);

    // Refused: reload still running, no uses left, a slot without skill, no such slot or unit.
    EXPECT_EQ(useSkill(s.battle, caster, 0, -1, at(0, 0)), -1);
    EXPECT_EQ(useSkill(s.battle, caster, 3, -1, at(0, 0)), -1);
    EXPECT_EQ(useSkill(s.battle, caster, 10, -1, at(0, 0)), -1);
    EXPECT_EQ(useSkill(s.battle, caster, -1, -1, at(0, 0)), -1);
    EXPECT_EQ(useSkill(s.battle, 400, 0, -1, at(0, 0)), -1);
    const int dummy = s.make(Dummy, 1, 0, 0);
    s.battle.units[size_t(dummy)].skillUses.fill(5);
    EXPECT_EQ(useSkill(s.battle, dummy, 0, -1, at(0, 0)), -1);
    EXPECT_EQ(s.battle.skillAreas.count(), 1);
    EXPECT_EQ(s.battle.teams[1].skillsUsed, 1);

    // The reloads run down to 0 and stop there.
    coolSkills(s.battle, 50.0f);
    EXPECT_EQ(u.skillReloads[0], 250.0f);
    EXPECT_EQ(u.skillReloads[1], 20.0f);
    EXPECT_EQ(u.skillReloads[2], 0.0f);
    coolSkills(s.battle, 300.0f);
    EXPECT_EQ(u.skillReloads[0], 0.0f);
    EXPECT_NE(useSkill(s.battle, caster, 0, -1, at(0, 0)), -1);
    EXPECT_EQ(u.skillUses[0], 0);
    coolSkills(s.battle, 1000.0f);
    EXPECT_EQ(useSkill(s.battle, caster, 0, -1, at(0, 0)), -1) << "no uses left";
    EXPECT_EQ(s.battle.teams[1].skillsUsed, 2);
}
