/*
 * Builds a mod map and a player's partial copy in a scratch folder, runs copyMapCompanions from
 * one to the other, and checks the result by file content.
 */
#include "world/map/MapCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    // QFile creates no folders, so the open below would fail in a fresh directory.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failure here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    // The marker keeps an unopenable file distinct from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(MapCopy, DescriptionAndPicturesFollowTheTerrainIntoThePlayersCopyOnce)
{
    QTemporaryDir dir;
    // Base paths without extension: duel stands for duel.ovm, duel.xml and duel-texture/.
    const QString mod = dir.filePath("mod/map/duel"), mine = dir.filePath("mine/map/duel");
    write(mod + ".ovm", "terrain");
    write(mod + ".xml", "<map/>");
    write(mod + "-texture/skytexture.png", "sky");
    write(mod + "-texture/minimap.png", "mini");
    // The player's own picture stays.
    write(mine + "-texture/minimap.png", "my mini");

    EXPECT_TRUE(copyMapCompanions(mod, mine));
    EXPECT_EQ(read(mine + ".xml"), "<map/>");
    EXPECT_EQ(read(mine + "-texture/skytexture.png"), "sky");
    EXPECT_EQ(read(mine + "-texture/minimap.png"), "my mini");
    EXPECT_FALSE(QFileInfo::exists(mine + ".ovm")) << "the terrain is the save's own";

    // A map with no description or pictures copies nothing, and the same base is left alone.
    EXPECT_TRUE(copyMapCompanions(dir.filePath("mod/map/bare"), dir.filePath("mine/map/bare")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("mine/map/bare.xml")));
    EXPECT_TRUE(copyMapCompanions(mod, mod));
}
