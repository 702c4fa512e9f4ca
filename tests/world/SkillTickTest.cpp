// Skills in the world's tick: the default mod's skill script at work in a running battle.
#include "HeadlessGame.h"

#include "script/ScriptHost.h"
#include "sim/SkillAreas.h"
#include "sim/SkillUse.h"

namespace {

// Takes the first skill whose fname matches and returns its repository index, or -1 when none
// does. Callers must assert the result is not negative before using it as an index.
int skillNamed(const AttributeRepository &repository, const QString &fname)
{
    for (int i = 0; i < repository.skillCount(); ++i)
        if (repository.skill(i)->fname == fname)
            return i;
    return -1;
}

} // namespace

TEST(SkillTick, TheTickRunsTheAreasWhilePlayingOnlyAndTheirUnitsGoWithThem)
{
    Game g;
    g.choose("duel");
    g.setRows({true, true, false, false});
    ASSERT_TRUE(g.startSkirmish());
    g.world->choosePilot(0);
    Battle &b = g.world->battle;
    const int player = b.playerUnit;
    ASSERT_GE(player, 0);
    const int drones = skillNamed(*g.repository, "calldrones");
    ASSERT_GE(drones, 0);
    // This reference is last read for the cast below, before the tick that adds units to the list.
    const Unit &p = b.units[size_t(player)];
    const int units = b.unitCount();

    ASSERT_TRUE(g.world->pause());
    // Casting works while paused: the area is placed at once, but its time stays at the full
    // durability until the world resumes.
    ASSERT_EQ(triggerSkill(b, drones, player, -1, CVec3(p.x, p.y, p.z), CVec3(p.x, p.y, p.z)), 0);
    g.world->tick(14, true);
    EXPECT_EQ(b.skillAreas.list[0].time, g.repository->skill(drones)->durability) << "paused: nothing runs";
    EXPECT_EQ(b.unitCount(), units);

    ASSERT_TRUE(g.world->resume());
    g.world->tick(14, true);
    EXPECT_EQ(b.unitCount(), units + 2);
    EXPECT_EQ(b.skillAreas.list[0].created.size(), 2u);
    for (int d : b.skillAreas.list[0].created)
        EXPECT_EQ(b.units[size_t(d)].captain, player);
    // Each step takes 1 off the area's time, so one 14 ms tick costs 2.
    EXPECT_EQ(b.skillAreas.list[0].time, g.repository->skill(drones)->durability - 2.0f) << "14 ms are 2 steps";

    // The end: a last call, then the drones are killed and the sweep takes them away.
    b.skillAreas.list[0].time = 1.0f;
    // The first tick's two steps already use up the remaining 1.0; the further ticks leave room
    // for the kills and the sweep.
    for (int i = 0; i < 3; ++i)
        g.world->tick(14, true);
    EXPECT_EQ(b.skillAreas.count(), 0);
    EXPECT_EQ(b.unitCount(), units);
    EXPECT_EQ(g.count("<font color=red>执行技能脚本时失败!</font>"), 0);

    // The next battle's map goes out to the skill script as the first did.
    ASSERT_GT(g.world->skillScript->runtime, 0.0);
    // The runtime had to be above zero beforehand, or the zero after the restart would prove
    // nothing.
    ASSERT_TRUE(g.world->endGame());
    ASSERT_TRUE(g.startSkirmish());
    EXPECT_EQ(g.world->skillScript->runtime, 0.0);
    EXPECT_EQ(b.skillAreas.count(), 0);
}

TEST(SkillTick, CastingCountsForTheTeamAndReloadsRunDownWithTheTicks)
{
    Game g;
    g.choose("duel");
    g.setRows({true, true, false, false});
    ASSERT_TRUE(g.startSkirmish());
    g.world->choosePilot(0);
    Battle &b = g.world->battle;
    Unit &p = b.units[size_t(b.playerUnit)];
    const UnitDefinition &def = *g.repository->unit(p.type);
    ASSERT_GE(def.skills[0], 0) << "the flagship carries a skill";
    // Gives slot 0 a use by hand, so the cast does not depend on the starting stock.
    p.skillUses[0] = 1;
    ASSERT_GE(useSkill(b, b.playerUnit, 0, -1, CVec3(p.x + 10, p.y, p.z)), 0);
    EXPECT_EQ(b.teams[0].skillsUsed, 1);
    const float reload = p.skillReloads[0];
    EXPECT_EQ(reload, g.repository->skill(def.skills[0])->reloadtime);
    g.world->tick(14, true);
    // The reload runs down by 1 a step as well, so it loses 2 here.
    EXPECT_EQ(p.skillReloads[0], reload - 2.0f);
}
