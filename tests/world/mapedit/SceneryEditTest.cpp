/*
 * Adds and deletes halos and mist types on a loaded map and checks that the map's lists and the
 * editor's lists of new pictures stay in step. The editor's list covers only halos added since
 * loading, so its entry 0 belongs to the first halo after the map's own.
 */
#include "EditFixture.h"

#include "world/mapedit/SceneryEdit.h"

#include <gtest/gtest.h>

namespace {

QString pictureIn(MapFixture &f, const QString &name)
{
    f.picture(name, 4, 4, [](int, int) { return qRgb(200, 100, 50); });
    return f.path(name);
}

} // namespace

TEST(SceneryEdit, ANewHaloFacesWhereTheCameraLooks)
{
    EditFixture f;
    // The angles are in radians, the halo's in degrees: yaw 0 becomes a = 180, and pitch 0.7854
    // becomes b = -45.
    ASSERT_TRUE(newHalo(f.map, f.editor, pictureIn(f, QStringLiteral("h.png")), 0.0f, 0.7854f));
    ASSERT_EQ(f.map.halos.size(), 1u);
    EXPECT_FLOAT_EQ(f.map.halos[0].a, 180.0f);
    EXPECT_NEAR(f.map.halos[0].b, -45.0f, 1e-3);
    EXPECT_FLOAT_EQ(f.map.halos[0].radius, 32.0f);
    EXPECT_EQ(f.map.halos[0].sampleSize, 30);
    EXPECT_EQ(f.editor.newHaloPictures.size(), 1);
    EXPECT_FALSE(newHalo(f.map, f.editor, f.path(QStringLiteral("missing.png")), 0.0f, 0.0f));
    EXPECT_EQ(f.map.halos.size(), 1u);
}

TEST(SceneryEdit, DeletingAHaloDropsItsNewPictureOnly)
{
    EditFixture f;
    f.map.halos.resize(2); // the map's own two halos
    const QString p = pictureIn(f, QStringLiteral("h.png"));
    newHalo(f.map, f.editor, p, 0, 0);
    newHalo(f.map, f.editor, f.path(QStringLiteral("h.png")), 1, 0);
    // Both halos came from the same file; a different text here shows which entry the deletion
    // removes.
    f.editor.newHaloPictures[1] = QStringLiteral("second");
    std::vector<unsigned> released;
    // A made-up texture number, which deleteHalo must hand to the callback exactly once.
    f.map.halos[2].texture = 77;
    f.map.currentHalo = 2;
    ASSERT_TRUE(deleteHalo(f.map, f.editor, [&](unsigned t) { released.push_back(t); }));
    EXPECT_EQ(f.editor.newHaloPictures, QStringList{QStringLiteral("second")});
    EXPECT_EQ(released, std::vector<unsigned>{77});
    EXPECT_EQ(f.map.currentHalo, -1);
    f.map.currentHalo = 0;
    // Halo 0 is the map's own, so three halos become two but the picture list keeps its entry.
    deleteHalo(f.map, f.editor, {});
    EXPECT_EQ(f.map.halos.size(), 2u);
    EXPECT_EQ(f.editor.newHaloPictures.size(), 1);
    // The last deletion left no current halo, so there is nothing to delete.
    EXPECT_FALSE(deleteHalo(f.map, f.editor, {}));
}

TEST(SceneryEdit, MistTypesRedrawTheCloudsAndClearingLeavesThemWithout)
{
    EditFixture f;
    f.map.mistClouds.resize(3);
    EXPECT_FALSE(loadMistType(f.map, f.editor, f.path(QStringLiteral("none.png")), 40.0f));
    // A failed load leaves the clouds without a type, which is -1.
    EXPECT_EQ(f.map.mistClouds[0].type, -1);
    ASSERT_TRUE(loadMistType(f.map, f.editor, pictureIn(f, QStringLiteral("m.png")), 40.0f));
    for (const MistCloud &c : f.map.mistClouds) {
        EXPECT_EQ(c.type, 0);
        EXPECT_GE(c.size, 0.0f);
        EXPECT_LT(c.size, 40.0f); // the cells hold no asteroid field
    }
    clearMistTypes(f.map, f.editor, {});
    EXPECT_TRUE(f.map.mistTypes.empty());
    EXPECT_TRUE(f.editor.newMistPictures.isEmpty());
    EXPECT_EQ(f.map.mistClouds[2].type, -1);
}
