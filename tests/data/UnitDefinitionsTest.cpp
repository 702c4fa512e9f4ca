/*
 * Checks how unit.xml becomes unit records: defaults, number conversion, the wrapping of slot
 * angles, child order and the limits on children. Each test hands its XML to UnitFile, which
 * writes the file, reads it and keeps repository and log at hand for the checks. References to
 * records point into that repository, so the UnitFile has to outlive them.
 */
#include "ModFixture.h"

#include "data/AttributeRepository.h"

#include <gtest/gtest.h>

namespace {

// The order of the members counts, as they are built from top to bottom and repo takes both log
// and the path of mod. Units are not read during construction, so unit.xml can be written
// afterwards, in the constructor body.
struct UnitFile {
    TempMod mod;
    RecordingLog log;
    AttributeRepository repo{log, mod.path()};

    explicit UnitFile(const QByteArray &xml)
    {
        mod.write("unit.xml", xml);
        log.lines.clear(); // the repository's own start-up lines
        // A constructor cannot use the ASSERT macros, so a failed read is recorded and the test
        // carries on to its own checks of the count or the records.
        EXPECT_TRUE(repo.readUnits());
    }
};

TEST(UnitDefinitions, EmptyElementTakesEveryDefault)
{
    UnitFile f("<units><unit/></units>");
    ASSERT_EQ(f.repo.unitCount(), 1);
    const UnitDefinition &u = *f.repo.unit(0);
    EXPECT_EQ(u.id, 0);
    EXPECT_EQ(u.name, "name");
    EXPECT_EQ(u.detail, QStringLiteral("/n//n//n/<暂无详细资料>"));
    EXPECT_EQ(u.model, -1);
    EXPECT_FLOAT_EQ(u.durability, 100.0f);
    EXPECT_FLOAT_EQ(u.sightrange, 50.0f);
    // The attribute is given in degrees but held in radians; this default is about 80 degrees.
    EXPECT_NEAR(u.sshotangle, 1.39627, 1e-5);
    EXPECT_TRUE(u.showaimguide);
    EXPECT_FALSE(u.fake);
    EXPECT_EQ(u.capsule, -1);
    EXPECT_EQ(u.slotCount, 0);
    EXPECT_EQ(u.skillCount, 0);
    for (const auto &slot : u.slotEntries)
        EXPECT_FALSE(slot.has_value());
    for (int s : u.skills)
        EXPECT_EQ(s, -1);
}

// Text that does not fit the field's type becomes 0 and does not fail the read: "1.0" for an
// integer, "abc" for a float, "-1" for an unsigned number. Spaces around a number are accepted, so
// " 7 " reads as 7.
TEST(UnitDefinitions, ConversionsFollowTheNumberRules)
{
    UnitFile f(R"(<units>
        <unit type="1.0" model="12" maxspeed="abc" sshotangle="180" fake="2" race="-1" name=""/>
        <anything type="3" durability="5.5" explodeaeffect=" 7 "/>
    </units>)");
    ASSERT_EQ(f.repo.unitCount(), 2);
    const UnitDefinition &a = *f.repo.unit(0);
    EXPECT_EQ(a.type, 0u); // a decimal point makes an integer 0
    EXPECT_EQ(a.model, 12);
    EXPECT_FLOAT_EQ(a.maxspeed, 0.0f); // not a number
    // The conversion uses 3.1416, so 180 is stored as 3.1416. The comparison is tight enough that
    // a more exact pi would fail it.
    EXPECT_FLOAT_EQ(a.sshotangle, float(180.0 * 3.1416 / 180.0));
    EXPECT_TRUE(a.fake);   // a flag is any non-zero number
    EXPECT_EQ(a.race, 0u); // negative text is not an unsigned number
    EXPECT_EQ(a.name, ""); // present but empty stays empty
    const UnitDefinition &b = *f.repo.unit(1);
    EXPECT_EQ(b.id, 1); // numbered by position, whatever the tag
    EXPECT_EQ(b.type, 3u);
    EXPECT_FLOAT_EQ(b.durability, 5.5f);
    EXPECT_EQ(b.explodeaeffect, 7);
}

// An angle above 180 loses 360 and one below -180 gains 360, one time only, and both limits stay
// as they are. So 270 becomes -90 and -200 becomes 160, but 600 becomes 240, which is still above
// 180.
TEST(UnitDefinitions, SlotYawIsWrappedOnce)
{
    const struct {
        const char *a;
        float stored;
    } cases[] = {{"270", -90.0f}, {"-200", 160.0f},  {"540", 180.0f},   {"600", 240.0f},
                 {"180", 180.0f}, {"-180", -180.0f}, {"-540", -180.0f}, {"45.5", 45.5f}};
    QByteArray xml = "<units><unit>";
    for (const auto &c : cases)
        xml += QByteArray("<slot a=\"") + c.a + "\"/>";
    xml += "</unit></units>";
    UnitFile f(xml);
    const UnitDefinition &u = *f.repo.unit(0);
    // All cases share one unit, whose slots stop at 12, so a longer case list would need a second
    // unit. Checking the count first keeps the loop from reading an empty slot entry.
    ASSERT_EQ(u.slotCount, int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FLOAT_EQ(u.slotEntries[i]->a, cases[i].stored) << "a=" << cases[i].a;
}

// Slots and skills may alternate, and each kind fills its own array from the front in file order;
// the unknown junk tag takes no place. Unused skills are -1 and unused slot entries hold no value.
TEST(UnitDefinitions, SlotsAndSkillsKeepDocumentOrder)
{
    UnitFile f(R"(<units><unit>
        <skill id="4"/><slot name="left" x="1" initplug="3" adjust="0"/><junk/><skill id="7"/>
        <slot name="right" shielded="1"/><skill id="2"/>
    </unit></units>)");
    const UnitDefinition &u = *f.repo.unit(0);
    EXPECT_EQ(u.skillCount, 3);
    EXPECT_EQ(u.skills, (std::array<int, 10>{4, 7, 2, -1, -1, -1, -1, -1, -1, -1}));
    ASSERT_EQ(u.slotCount, 2);
    EXPECT_EQ(u.slotEntries[0]->name, "left");
    EXPECT_FLOAT_EQ(u.slotEntries[0]->x, 1.0f);
    EXPECT_EQ(u.slotEntries[0]->initplug, 3);
    EXPECT_FALSE(u.slotEntries[0]->adjust);
    EXPECT_TRUE(u.slotEntries[0]->show);
    EXPECT_FLOAT_EQ(u.slotEntries[0]->upangle, 90.0f);
    EXPECT_FLOAT_EQ(u.slotEntries[0]->angle, 180.0f);
    EXPECT_EQ(u.slotEntries[1]->name, "right");
    EXPECT_TRUE(u.slotEntries[1]->shielded);
    EXPECT_EQ(u.slotEntries[1]->initplug, -1);
    EXPECT_FALSE(u.slotEntries[2].has_value());
}

// The first 12 slots and the first 10 skills are kept, so the last ones are s11 and 9. Two slots
// and one skill are dropped, and one red line for the file reports the sum, 3.
TEST(UnitDefinitions, ChildrenBeyondCapacityAreDroppedWithOneLine)
{
    QByteArray xml = "<units><unit>";
    for (int i = 0; i < 14; ++i)
        xml += "<slot name=\"s" + QByteArray::number(i) + "\"/>";
    for (int i = 0; i < 11; ++i)
        xml += "<skill id=\"" + QByteArray::number(i) + "\"/>";
    xml += "</unit></units>";
    UnitFile f(xml);
    const UnitDefinition &u = *f.repo.unit(0);
    EXPECT_EQ(u.slotCount, 12);
    EXPECT_EQ(u.slotEntries[11]->name, "s11");
    EXPECT_EQ(u.skillCount, 10);
    EXPECT_EQ(u.skills[9], 9);
    const QStringList red = f.log.lines.filter("color=red");
    ASSERT_EQ(red.size(), 1);
    EXPECT_TRUE(red[0].contains("unit.xml") && red[0].contains("3")) << red[0].toStdString();
}

} // namespace
