/*
 * Checks how skill, pilot and race records come out of their XML files, above all what a missing
 * or malformed number or a surplus child turns into. Each test writes the XML into a temporary
 * mod, builds an AttributeRepository on it and reads the records back by index. Skills and pilots
 * need an explicit read call after construction, while races are read by the constructor, so
 * race.xml must be written before the repository is built.
 */
#include "ModFixture.h"

#include "data/AttributeRepository.h"

#include <gtest/gtest.h>

namespace {

// The default depends on the attribute being absent, not on its text being empty: the second skill
// gets "1" from its position, counted from 0, while fname="" stays empty.
TEST(SkillDefinitions, FunctionNameDefaultsToTheSkillNumber)
{
    TempMod mod;
    mod.write("interface/storm.png", "x");
    mod.write("skill.xml", R"(<skills>
        <s fname="heal"/><s/><s fname=""/><s name="storm" icon="storm.png" range="20"/>
    </skills>)");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    // Answers 7 for any path, so an icon of 0 further down can only mean that the loader's answer
    // was not used.
    repo.iconLoader = [](const QString &) { return 7u; };
    ASSERT_TRUE(repo.readSkills());
    EXPECT_TRUE(log.lines.contains("<font color=white>装载技能属性</font>"));
    ASSERT_EQ(repo.skillCount(), 4);
    EXPECT_EQ(repo.skill(0)->fname, "heal");
    EXPECT_EQ(repo.skill(1)->fname, "1");
    EXPECT_EQ(repo.skill(2)->fname, ""); // named, though empty
    const SkillDefinition &s = *repo.skill(3);
    EXPECT_EQ(s.fname, "3");
    EXPECT_EQ(s.name, "storm");
    EXPECT_EQ(s.icon, 7u);
    EXPECT_FLOAT_EQ(s.range, 20.0f);
    EXPECT_TRUE(s.friendjudge);
    EXPECT_TRUE(s.enemyjudge);
    EXPECT_FLOAT_EQ(s.globalreloadtime, 250.0f);
    EXPECT_EQ(repo.skill(1)->icon, 0u); // no icon named: the loader is not asked
}

// Units and soldiers may be mixed in the file and are sorted into their own lists by tag. A unit
// without an id is skipped like one with -1, so units 2, -1, none and 9 leave {2, 9}. Text that is
// no number gives 0 and so passes the test for negative ids.
TEST(PilotDefinitions, UnitAndSoldierListsSkipNegativeIds)
{
    TempMod mod;
    mod.write("pilot.xml", R"(<pilots>
        <p name="ace" upgradeto="1" startunit="4" speedadder="0.5">
          <unit id="2"/><soldier id="6"/><unit id="-1"/><unit/><unit id="9"/><soldier id="x"/>
        </p>
        <p/>
    </pilots>)");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    ASSERT_TRUE(repo.readPilots());
    const PilotDefinition &p = *repo.pilot(0);
    EXPECT_EQ(p.units, (std::vector<int>{2, 9}));
    EXPECT_EQ(p.soldiers, (std::vector<int>{6, 0})); // "x" reads as 0, which is kept
    EXPECT_EQ(p.upgradeto, 1);
    EXPECT_EQ(p.startunit, 4u);
    EXPECT_FLOAT_EQ(p.speedadder, 0.5f);
    const PilotDefinition &d = *repo.pilot(1);
    EXPECT_EQ(d.upgradeto, -1);
    EXPECT_EQ(d.ancestor, -1);
    EXPECT_FLOAT_EQ(d.attackmultiplier, 1.0f);
    EXPECT_FLOAT_EQ(d.sshotanglemultiplier, 1.0f);
}

// The build list has a fixed length of 12 and is filled from the front, with -1 in the unused
// places. A building without an id is stored as 0 and takes a place, unlike a pilot's unit without
// an id, which is skipped; hence 3, 8, 0 and then nine times -1.
TEST(RaceDefinitions, ReadAtConstructionWithPaddedBuildList)
{
    TempMod mod;
    mod.write("race.xml", R"(<races>
        <race name="terran" capsule="5">
          <building id="3"/><pilot id="1"/><building id="8"/><building/><pilot id="2"/>
        </race>
        <race/>
    </races>)");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    EXPECT_EQ(log.lines, QStringList{"<font color=lime>初始化属性仓库</font>"}); // races have no progress line
    ASSERT_EQ(repo.raceCount(), 2);
    const RaceDefinition &r = *repo.race(0);
    EXPECT_EQ(r.name, "terran");
    EXPECT_EQ(r.capsule, 5u);
    EXPECT_EQ(r.buildings, (std::array<int, 12>{3, 8, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(r.pilotCount, 2);
    EXPECT_EQ(r.pilots[0], 1);
    EXPECT_EQ(r.pilots[1], 2);
    EXPECT_EQ(r.pilots[2], -1);
    const RaceDefinition &empty = *repo.race(1);
    EXPECT_EQ(empty.name, "name");
    EXPECT_EQ(empty.capsule, 0u);
    EXPECT_EQ(empty.pilotCount, 0);
    EXPECT_EQ(empty.buildings[0], -1);
}

// The first children in the file are the ones kept: 12 of 13 buildings, so the last place holds id
// 11, and 6 of 8 pilots. The one building and two pilots dropped are added up to the 3 in a single
// red line.
TEST(RaceDefinitions, ExtraBuildingsAndPilotsAreDropped)
{
    TempMod mod;
    QByteArray xml = "<races><race>";
    for (int i = 0; i < 13; ++i)
        xml += "<building id=\"" + QByteArray::number(i) + "\"/>";
    for (int i = 0; i < 8; ++i)
        xml += "<pilot id=\"" + QByteArray::number(i) + "\"/>";
    xml += "</race></races>";
    mod.write("race.xml", xml);
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    ASSERT_EQ(repo.raceCount(), 1);
    EXPECT_EQ(repo.race(0)->buildings[11], 11);
    EXPECT_EQ(repo.race(0)->pilotCount, 6);
    ASSERT_EQ(log.lines.filter("color=red").size(), 1);
    EXPECT_TRUE(log.lines.filter("color=red")[0].contains("race.xml"));
    EXPECT_TRUE(log.lines.filter("color=red")[0].contains("3"));
}

} // namespace
