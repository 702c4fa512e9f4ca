/*
 * Writes small geffect.xml files into a temporary mod and reads them through AttributeRepository.
 * One test fixes the value that each field takes when its attribute is absent; the other fixes
 * which effect is shown when the requested one is too fine for the current level. Effects are
 * numbered by their position in the file, and -1 stands for none.
 */
#include "ModFixture.h"

#include "data/AttributeRepository.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicEffectDefinitions, EmptyElementDefaults)
{
    TempMod mod;
    // The element has no attributes at all, so whatever the fields hold afterwards is a default.
    mod.write("geffect.xml", "<effects><e/></effects>");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    ASSERT_TRUE(repo.readGraphicEffects());
    EXPECT_TRUE(log.lines.contains("<font color=white>装载图像效果属性</font>"));
    const GraphicEffectDefinition &e = *repo.graphicEffect(0);
    EXPECT_EQ((std::array<float, 4>{e.r, e.g, e.b, e.a}), (std::array<float, 4>{1, 1, 1, 1}));
    // The second colour differs from the first only in its alpha, which defaults to 0 instead of
    // 1.
    EXPECT_EQ((std::array<float, 4>{e.r2, e.g2, e.b2, e.a2}), (std::array<float, 4>{1, 1, 1, 0}));
    EXPECT_FLOAT_EQ(e.size, 1.0f);
    EXPECT_FLOAT_EQ(e.size2, 1.0f);
    EXPECT_EQ(e.uframe, 1u);
    EXPECT_EQ(e.vframe, 1u);
    EXPECT_EQ(e.framecount, 1u);
    EXPECT_EQ(e.particlespraycount, 65536u);
    EXPECT_EQ(e.particlecount, 1u);
    EXPECT_EQ(e.halosamplesize, 8u);
    EXPECT_EQ(e.replace, -1);
    EXPECT_EQ(e.particle, -1);
    EXPECT_EQ(e.beginwith, -1);
    EXPECT_EQ(e.endwith, -1);
}

TEST(GraphicEffectDefinitions, ReplacementChainFollowsLevelsAndIsCut)
{
    TempMod mod;
    mod.write("geffect.xml", R"(<effects>
        <e level="3" replace="1"/>   <!-- 0: too fine at level 2, hands over to 1 -->
        <e level="1"/>               <!-- 1 -->
        <e level="3"/>               <!-- 2: too fine, nothing instead -->
        <e level="5" replace="4"/>   <!-- 3: loops with 4 -->
        <e level="5" replace="3"/>   <!-- 4 -->
        <e level="9" replace="5"/>   <!-- 5: replaces itself -->
        <e level="3" replace="99"/>  <!-- 6: names an effect that does not exist -->
        <e level="3" replace="2"/>   <!-- 7: two steps to nothing -->
        <e level="-2" replace="1"/>  <!-- 8: a negative level reads as 0 -->
    </effects>)");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    ASSERT_TRUE(repo.readGraphicEffects());
    ASSERT_EQ(repo.graphicEffectCount(), 9);
    // An effect is shown if its level is at most the given one; otherwise its replacement is
    // tried. Effect 0 has level 3: at level 2 it hands over to 1, at level 3 it shows itself.
    // Effect 7 goes to 2, which has no replacement, so the result is -1. Effects 3 and 4 name each
    // other and give -1 below level 5. Requests -1 and 9 lie just outside the nine effects.
    const struct {
        int requested;
        unsigned level;
        int shown;
    } cases[] = {{0, 2, 1},  {0, 3, 0},  {1, 2, 1},  {2, 2, -1}, {3, 2, -1},  {3, 5, 3}, {4, 4, -1},
                 {5, 8, -1}, {6, 2, -1}, {7, 2, -1}, {8, 0, 8},  {-1, 9, -1}, {9, 9, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(repo.shownGraphicEffect(c.requested, c.level), c.shown)
            << "effect " << c.requested << " at level " << c.level;
}

} // namespace
