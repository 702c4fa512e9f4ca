// New maps from pictures, the map list and the map preview.
#include "MapFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(GameMapPicture, ChannelsComeFromBlueRedAndGreen)
{
    MapFixture f;
    // 50 × 3: column x has blue x, red 2x, green 3x (blue below 25 has no asteroid field).
    f.picture("map/new.png", 50, 3, [](int x, int) { return qRgb(2 * x, 3 * x, x + 30 * (x >= 40)); });
    f.write("map/new.xml", R"(<map noresource="1"><asteroid model="6"/></map>)");
    // Fixes the random sequence, so the asteroids come out the same on each run.
    f.random.reseed(1);
    f.map.newFromPicture(f.path("map/new.png"), false);
    const GameMap &m = f.map;
    ASSERT_TRUE(m.hasTerrain());
    EXPECT_EQ(m.columns, 50u);
    EXPECT_EQ(m.rows, 3u);
    EXPECT_EQ(m.cellSize, 1.0f);
    EXPECT_EQ(m.cell(10, 2)[0], 0.0f); // blue 10 < 25
    EXPECT_EQ(m.cell(30, 2)[0], channelValue(30));
    // Column 41 is past the step in the picture, so its blue is 41 + 30 = 71.
    EXPECT_EQ(m.cell(41, 0)[0], channelValue(71));
    EXPECT_EQ(m.cell(30, 2)[1], channelValue(60));
    // The picture has green 3 × 30 = 90 here; the noresource setting clears the channel
    // regardless.
    EXPECT_EQ(m.cell(30, 2)[2], 0.0f); // noresource
    EXPECT_EQ(m.fineGrid.header.columns, 2);
    EXPECT_EQ(m.fineGrid.header.rows, 1);
    EXPECT_EQ(m.coarseGrid.header.columns, 1);
    for (const Asteroid &s : m.asteroids) {
        EXPECT_EQ(s.model, 6);
        // Asteroids stand in the middle of a cell along x, which is one unit wide. A negative x
        // would give -0.5 and fail as well.
        EXPECT_EQ(s.x - std::trunc(s.x), 0.5f);
    }
    // Compares just the last two lines, so earlier messages do not matter.
    EXPECT_EQ(f.log.lines.mid(f.log.lines.size() - 2),
              (QStringList{"<font color=white>从" + f.path("map/new.png") + "文件读取地形信息</font>",
                           "<font color=white>新建地图成功</font>"}));
}

// Count of asteroids and their density levels from a picture of one blue value.
struct Field {
    size_t asteroids = 0;
    size_t levelZero = 0;
    size_t clouds = 0;
    // Starts outside the expected values of 0 to 1, so a channel that was not filled in cannot
    // pass for a real one.
    float channel = -1.0f;
    // Covers more than finiteness: it also turns false for an angle outside 0 to 360, or for a
    // cloud whose type is not -1 or whose size is not 20.
    bool finite = true;
};

// Makes a map one row high in a single colour, so each pixel is another draw at the same odds and
// the first cell's channel speaks for all of them. The fixed seed keeps the counts repeatable.
Field fieldOf(int blue, int pixels)
{
    MapFixture f;
    f.picture("map/field.png", pixels, 1, [&](int, int) { return qRgb(0, 0, blue); });
    f.random.reseed(11);
    f.map.newFromPicture(f.path("map/field.png"), false);
    Field out;
    out.asteroids = f.map.asteroids.size();
    out.clouds = f.map.mistClouds.size();
    out.channel = f.map.cell(0, 0)[0];
    for (const Asteroid &s : f.map.asteroids) {
        out.levelZero += s.density == 0.0f;
        out.finite = out.finite && std::isfinite(s.z) && s.a >= 0.0f && s.a <= 360.0f;
    }
    for (const MistCloud &c : f.map.mistClouds)
        out.finite = out.finite && c.type == -1 && c.size == 20.0f;
    return out;
}

TEST(GameMapPicture, BlueDecidesTheChanceAndTheLevelOfAsteroids)
{
    // Between the extremes the odds are one in 256 - blue, but full blue is a case of its own: no
    // asteroids at all, with the channel at its maximum.
    const Field never = fieldOf(255, 4000);
    EXPECT_EQ(never.asteroids, 0u);
    EXPECT_EQ(never.channel, 1.0f);

    const Field half = fieldOf(254, 4000); // one in 2
    // 4000 / 2 gives about 2000 asteroids, and a tenth of those about 200 clouds; the bounds leave
    // room for chance on both sides.
    EXPECT_GT(half.asteroids, 1800u);
    EXPECT_LT(half.asteroids, 2200u);
    EXPECT_LT(half.levelZero, 100u); // level (0–99) / 10 is 0 only one time in a hundred
    EXPECT_TRUE(half.finite);
    // One in ten with a level above 0 brings a cloud, typeless without mist types.
    EXPECT_GT(half.clouds, 120u);
    EXPECT_LT(half.clouds, 280u);

    const Field sparse = fieldOf(10, 20000); // one in 246, always level 0, channel cleared
    // 20000 / 246 is about 81.
    EXPECT_GT(sparse.asteroids, 40u);
    EXPECT_LT(sparse.asteroids, 130u);
    EXPECT_EQ(sparse.levelZero, sparse.asteroids);
    EXPECT_EQ(sparse.clouds, 0u);
    EXPECT_EQ(sparse.channel, 0.0f);

    // One in 256 would bring about four asteroids in 1000 pixels, so none at all shows that blue 0
    // is left out altogether.
    EXPECT_EQ(fieldOf(0, 1000).asteroids, 0u);
}

TEST(GameMapPicture, SameSeedSameMapAndMissingPictureMakesNone)
{
    MapFixture f;
    f.picture("map/p.png", 64, 64, [](int x, int y) { return qRgb(x, y, (x * y) % 256); });
    // Reseeds before each build, because the random source is shared and would otherwise continue
    // where the previous map stopped.
    auto saved = [&] {
        f.random.reseed(42);
        f.map.newFromPicture(f.path("map/p.png"), false);
        EXPECT_TRUE(f.map.saveTerrainFile(f.path("p.ovm"), false, 0.0f));
        QFile file(f.path("p.ovm"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray first = saved();
    EXPECT_EQ(saved(), first);
    // What was made loads back as the same map.
    ASSERT_TRUE(f.map.load(f.path("p.ovm"), false));
    EXPECT_EQ(f.map.columns, 64u);
    EXPECT_TRUE(f.map.saveTerrainFile(f.path("q.ovm"), false, 0.0f));
    QFile again(f.path("q.ovm"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Saving the loaded map under another name gives the same bytes, so loading loses nothing that
    // the file holds.
    EXPECT_EQ(again.readAll(), first);

    f.map.newFromPicture(f.path("map/none.png"), false);
    EXPECT_EQ(f.log.lines.last(), "<font color=red>无法从" + f.path("map/none") + ".png文件读取地形信息</font>");
    // The map loaded above was still in place, so a failed build must also clear the old terrain.
    EXPECT_FALSE(f.map.hasTerrain());
}

TEST(GameMapList, OnlyTerrainFilesInAnyCaseWithoutExtension)
{
    MapFixture f;
    // The content is no real map: files are listed by name and type without being read.
    f.write("map/Zeta.OVM", "x");
    f.write("map/alpha.ovm", "x");
    f.write("map/alpha.xml", "<map/>");
    // A directory with the right extension, which must not appear in the list.
    QDir(f.path("map")).mkpath("folder.ovm");
    QStringList names;
    ASSERT_TRUE(f.map.listMaps(names));
    names.sort();
    EXPECT_EQ(names, (QStringList{"Zeta", "alpha"}));

    GameMap elsewhere(f.log, f.path("no-such-mod"), f.random);
    EXPECT_FALSE(elsewhere.listMaps(names));
}

// Maps the player saved for a read-only mod live in the player's copy of it; the list shows
// them after the mod's own, a name in both once.
TEST(GameMapList, ThePlayersCopyAddsItsMaps)
{
    QTemporaryDir data;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // Points the player's data folder at a temporary one before the maps are listed, so the test
    // neither reads nor changes the real one.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    MapFixture f;
    f.write("map/shipped.ovm", "x");
    f.write("map/both.ovm", "x");
    const QString copy = data.path() + "/orvane/" + QFileInfo(f.dir.path()).fileName() + "/map/";
    QDir().mkpath(copy);
    for (const char *name : {"mine.ovm", "both.ovm"}) {
        QFile mine(copy + name);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    }
    QStringList names;
    ASSERT_TRUE(f.map.listMaps(names));
    // Not sorted first, since the order is part of the check: the mod's own maps, then those found
    // just in the copy.
    EXPECT_EQ(names, (QStringList{"both", "shipped", "mine"}));
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed again and not set to nothing.
    if (old.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
}

TEST(GameMapList, PreviewOffersOneTeamRowPerStartPointUpToFour)
{
    MapFixture f;
    // Six start points, one of them inside a group, give four rows because of the upper limit. No
    // menu texture is named, so the picture comes from the map's own texture folder.
    f.write("map/five.xml", R"(<map fullname="Five" description="Wide">
        <startpoint/><startpoint/><group><startpoint/></group><startpoint/><startpoint/><startpoint/></map>)");
    f.picture("map/five-texture/menubg.png", 3, 3, [](int, int) { return qRgb(0, 0, 0); });
    MapPreview p;
    ASSERT_TRUE(f.map.mapPreview(f.path("map/five"), p));
    EXPECT_TRUE(p.described);
    EXPECT_EQ(p.text, "地图名:Five/n//0/地图描述:Wide");
    EXPECT_EQ(p.teamRows, 4);
    EXPECT_EQ(p.picture.width(), 3);

    f.write("map/two.xml", R"(<map menutexture="../x.png"><startpoint/><startpoint/></map>)");
    // Reuses the same preview object, so results left over from the previous map would show in
    // these checks.
    ASSERT_TRUE(f.map.mapPreview(f.path("map/two"), p));
    EXPECT_EQ(p.teamRows, 2);
    // The texture path leads out of the map's folder and is dropped, while the rest of the
    // description still counts.
    EXPECT_TRUE(p.picturePath.isEmpty());

    f.write("map/story.xml", R"(<map usescript="2"><startpoint/></map>)");
    ASSERT_TRUE(f.map.mapPreview(f.path("map/story"), p));
    // This script setting leaves no team rows, although the map has a start point.
    EXPECT_EQ(p.teamRows, 0);

    // A missing description is not a failure: the call succeeds, empties the preview and logs a
    // line.
    ASSERT_TRUE(f.map.mapPreview(f.path("map/none"), p));
    EXPECT_FALSE(p.described);
    EXPECT_TRUE(p.text.isEmpty());
    EXPECT_EQ(p.teamRows, 0);
    EXPECT_EQ(f.log.lines.last(), "<font color=red>该地图没有配置文件</font>");
}

} // namespace
