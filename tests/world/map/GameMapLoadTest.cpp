// Loading, saving and releasing maps through the GameMap, with their files on disk.
#include "MapFixture.h"

#include "script/ScriptHost.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The bare halo and startpoint show what absent attributes read as, and the unknown element must
// be skipped without failing the load.
const char *kDescription = R"(<map fullname="Belt" description="Two bases" skytexture="sky.png"
     fogr="0.5" fogg="0.25" fogb="0.125" lightningr="1" nogap="1">
  <halo a="45" b="10" radius="32" samplesize="30" texture="halo0.png"/>
  <halo/>
  <mist radius="40" texture="mist0.png"/>
  <asteroid model="3"/><asteroid model="5"/>
  <startpoint id="1"/><startpoint/>
  <unknown id="9"/>
</map>)";

TEST(GameMapLoad, ReadsTerrainDescriptionAndPictures)
{
    MapFixture f;
    // A map of 3 columns and 2 rows with one asteroid and one way point, both counted again at the
    // end of the load checks.
    f.terrain(QStringLiteral("belt"), 3, 2, 0.4f, {rockAt(1, 1, 0)}, {{1, 1, 25, {}}});
    f.write(QStringLiteral("map/belt.xml"), kDescription);
    f.picture(QStringLiteral("map/belt-texture/sky.png"), 8, 4, [](int, int) { return qRgb(9, 9, 9); });
    f.picture(QStringLiteral("map/belt-texture/halo0.png"), 2, 2, [](int, int) { return qRgb(0, 0, 0); });
    // Only slot 0 answers 250, so the asteroid's durability below shows which slot the load asked
    // for.
    f.map.hooks.modelDurability = [](int slot) { return slot == 0 ? 250.0f : 1.0f; };

    const QString base = f.path(QStringLiteral("map/belt"));
    ASSERT_TRUE(f.map.load(base + QStringLiteral(".xml"), false)); // any four-letter extension
    EXPECT_EQ(f.log.lines,
              (QStringList{"<font color=lime>载入地图:" + base + "</font>", "<font color=white>载入地图配置文件</font>",
                           "<font color=white>地图名:Belt</font>", "<font color=white>简介:Two bases</font>"}));
    GameMap &m = f.map;
    EXPECT_EQ(m.fullName, "Belt");
    EXPECT_EQ(m.columns, 3u);
    EXPECT_EQ(m.rows, 2u);
    // nogap zeroes the gap channel of every cell; the others keep the stored byte.
    EXPECT_FLOAT_EQ(m.cell(2, 0)[0], channelValue(channelByte(0.4f)));
    // The description's nogap wins over the 0.4 stored in the terrain file for this same cell.
    EXPECT_EQ(m.cell(2, 0)[1], 0.0f);
    EXPECT_EQ(m.cell(2, 1)[0], 0.0f); // the last cell is never stored
    EXPECT_EQ(m.skyPicture.width(), 8);
    ASSERT_EQ(m.halos.size(), 2u);
    EXPECT_EQ(m.halos[0].a, 45.0f);
    EXPECT_EQ(m.halos[0].sampleSize, 30);
    EXPECT_FALSE(m.halos[0].picture.isNull());
    EXPECT_EQ(m.halos[1].radius, 0.0f); // the default text "radius" reads as 0
    EXPECT_TRUE(m.halos[1].picture.isNull());
    // Without a texture attribute the path falls back to halo.png in the map's texture directory.
    // No such file was written, so the path is set while the picture stays null.
    EXPECT_EQ(m.halos[1].picturePath, base + "-texture/halo.png");
    ASSERT_EQ(m.mistTypes.size(), 1u);
    EXPECT_EQ(m.mistTypes[0].radius, 40.0f);
    EXPECT_EQ(m.asteroidModels, (std::vector<int>{3, 5}));
    // A start point without an id is kept and reads as 0, so the list still has one entry per
    // element.
    EXPECT_EQ(m.startPoints, (std::vector<unsigned>{1, 0}));
    EXPECT_EQ(m.fogColour[2], 0.125f);
    EXPECT_EQ(m.lightColour[0], 1.0f);
    ASSERT_EQ(m.asteroids.size(), 1u);
    EXPECT_EQ(m.asteroids[0].durability, 250.0f);
    EXPECT_EQ(m.wayPoints.size(), 1u);

    // A later save writes the zeroed channel.
    ASSERT_TRUE(m.saveTerrainFile(f.path(QStringLiteral("again.ovm")), false, 5.0f));
    EXPECT_EQ(f.log.lines.last(), "<font color=white>成功保存地图:" + f.path("again.ovm") + "</font>");
    QFile saved(f.path(QStringLiteral("again.ovm")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    TerrainFile back;
    ASSERT_TRUE(readTerrainFile(saved.readAll(), back));
    // The arguments are cell, then channel: channel 1 is the gap channel that nogap cleared in
    // memory, while channel 0 must come back unchanged from the byte round trip.
    EXPECT_EQ(back.cells.value(0, 1), 0.0f);
    EXPECT_EQ(back.cells.value(0, 0), m.cell(0, 0)[0]);
}

TEST(GameMapLoad, MissingPartsFallBackAsTheLogSays)
{
    MapFixture f;
    const QString base = f.path(QStringLiteral("map/bare"));
    f.terrain(QStringLiteral("bare"), 2, 2, 0.0f);
    ASSERT_TRUE(f.map.load(base + ".ovm", false));
    // The first line is the loading notice, which mid(1) leaves out.
    EXPECT_EQ(f.log.lines.mid(1), QStringList{"<font color=red>该地图没有配置文件</font>"});
    EXPECT_EQ(f.map.skyPicture.width(), 4); // the default sky
    EXPECT_EQ(f.map.description, "");

    // A description without its sky picture; unsafe picture names are never opened.
    f.write("map/bare.xml", R"(<map><halo texture="../../secret.png"/></map>)");
    const int before = f.log.lines.size();
    ASSERT_TRUE(f.map.load(base + ".ovm", false));
    // Loading over a loaded map releases the old one first, hence the release line at the head.
    // The absent description attribute reads as its own name, while an absent fullname reads as
    // empty.
    EXPECT_EQ(f.linesSince(before),
              (QStringList{"<font color=white>释放地图成功</font>", "<font color=lime>载入地图:" + base + "</font>",
                           "<font color=white>载入地图配置文件</font>", "<font color=white>地图名:</font>",
                           "<font color=white>简介:description</font>",
                           "<font color=red>无法装载天空球贴图，使用默认贴图</font>"}));
    EXPECT_EQ(f.map.skyPicture.width(), 4);
    ASSERT_EQ(f.map.halos.size(), 1u);
    // The halo itself is kept; only its path is emptied because the name climbs out of the texture
    // directory.
    EXPECT_TRUE(f.map.halos[0].picturePath.isEmpty());

    // No terrain file: false, nothing logged, and the previous map is gone.
    const int loaded = f.log.lines.size();
    // The release comes before the terrain file is read, so a failed load does not bring the
    // previous map back. The final release returns false because nothing is left to free.
    EXPECT_FALSE(f.map.load(f.path("map/none.ovm"), false));
    EXPECT_EQ(f.linesSince(loaded), QStringList{"<font color=white>释放地图成功</font>"});
    EXPECT_FALSE(f.map.hasTerrain());
    EXPECT_TRUE(f.map.halos.empty());
    EXPECT_FALSE(f.map.release());
}

TEST(GameMapLoad, DamagedTerrainLeavesNoMap)
{
    MapFixture f;
    f.write("map/broken.ovm", QByteArray::fromHex("00001000 00000002 00000002 3f800000"));
    // The description is well formed and holds a halo and a start point, so the empty lists below
    // show that damaged terrain leaves nothing of it behind.
    f.write("map/broken.xml", R"(<map><halo/><startpoint/></map>)");
    EXPECT_FALSE(f.map.load(f.path("map/broken.ovm"), false));
    EXPECT_TRUE(f.log.lines.contains("<font color=red>地图" + f.path("map/broken") + "载入失败，文件已损坏</font>"));
    EXPECT_FALSE(f.map.hasTerrain());
    EXPECT_TRUE(f.map.halos.empty());
    EXPECT_TRUE(f.map.startPoints.empty());
    EXPECT_FALSE(f.map.release());
}

TEST(GameMapLoad, CutAsteroidsLeavesOutThoseAboveTheDensityFactor)
{
    MapFixture f;
    // One density above the factor of 5, one exactly on it and one below.
    f.terrain("cut", 2, 2, 0.0f, {rockAt(1, 1, 7.3f), rockAt(1, 1, 5.0f), rockAt(1, 1, 0.0f)});
    ASSERT_TRUE(f.map.load(f.path("map/cut.ovm"), false));
    // Cutting goes first on purpose: the second save still finds all three asteroids, so the cut
    // touches only the file and not the loaded map.
    for (const bool cut : {true, false}) {
        ASSERT_TRUE(f.map.saveTerrainFile(f.path("out.ovm"), cut, 5.0f));
        QFile saved(f.path("out.ovm"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        TerrainFile back;
        ASSERT_TRUE(readTerrainFile(saved.readAll(), back));
        std::vector<float> levels;
        for (const Asteroid &s : back.asteroids)
            levels.push_back(s.density);
        // The limit is inclusive: 7.3 is dropped, while 5.0 equals the factor and stays.
        const std::vector<float> expected = cut ? std::vector<float>{5.0f, 0.0f} : std::vector<float>{7.3f, 5.0f, 0.0f};
        EXPECT_EQ(levels, expected);
    }
    // Saving where nothing can be written fails and leaves no file.
    EXPECT_FALSE(f.map.saveTerrainFile(f.path("no/such/dir/out.ovm"), false, 5.0f));
}

// Walks a grid chain; a loop would never end, so the walk is bounded.
std::vector<int> chain(const AsteroidGrid &grid, const std::vector<Asteroid> &list, int cell)
{
    std::vector<int> out;
    // A sound chain holds at most list.size() entries. The bound lets one more through, so a loop
    // over 7 asteroids stops at 8 entries and fails the comparison instead of hanging.
    for (int i = grid.head[size_t(cell)]; i >= 0 && out.size() <= list.size(); i = list[size_t(i)].next)
        out.push_back(i);
    return out;
}

TEST(GameMapLoad, GridsChainAsteroidsAndTheFixedOnesTheyName)
{
    MapFixture f;
    // Terrain 1000 × 10 of cell size 1: coarse grid 3 × 1, fine grid as stored (1 × 1 of 40).
    f.terrain("grid", 1000, 10, 0.0f,
              {rockAt(10, 5, 0), rockAt(20, 5, 2), rockAt(600, 5, 0), rockAt(30, 5, 3), rockAt(700, 5, 1),
               rockAt(-5, 5, 0), rockAt(15, 5, 0)});
    ASSERT_TRUE(f.map.load(f.path("map/grid.ovm"), false));
    const GameMap &m = f.map;
    std::vector<int> fixedIndices;
    for (const Asteroid &s : m.asteroids)
        fixedIndices.push_back(s.fixedIndex);
    // Each asteroid of density 0 opens a new fixed asteroid, and the others take the index of the
    // latest one. Positions 0, 2, 5 and 6 have density 0, so they become fixed 0 to 3; position 1
    // shares 0, and positions 3 and 4 share 1.
    EXPECT_EQ(fixedIndices, (std::vector<int>{0, 0, 1, 1, 1, 2, 3}));
    ASSERT_EQ(m.fixedAsteroids.size(), 4u);
    EXPECT_EQ(m.coarseGrid.header.columns, 3);
    // Chains run in ascending list order. Cell 0 holds x 10, 20, 30 and 15, cell 1 holds x 600 and
    // 700, and asteroid 5 at x -5 is in neither.
    EXPECT_EQ(chain(m.coarseGrid, m.asteroids, 0), (std::vector<int>{0, 1, 3, 6}));
    EXPECT_EQ(chain(m.coarseGrid, m.asteroids, 1), (std::vector<int>{2, 4}));
    // Fixed asteroid 1 (x 600) lies outside the 1 × 1 fine grid and -5 before it; 0 and 3
    // stay, each once, although 0 was named twice.
    EXPECT_EQ(chain(m.fineGrid, m.fixedAsteroids, 0), (std::vector<int>{0, 3}));
}

TEST(GameMapLoad, OneAsteroidInTenBringsAMistCloud)
{
    MapFixture f;
    std::vector<Asteroid> rocks;
    for (int i = 0; i < 2000; ++i)
        rocks.push_back(rockAt(float(i % 7), float(i % 3), 1.0f)); // never the last cell, which is 0
    rocks.push_back(rockAt(1, 1, 0));                              // level 0 never brings one
    f.terrain("misty", 8, 4, 0.5f, rocks);
    f.write("map/misty.xml", R"(<map><mist radius="10"/><mist radius="0.5"/></map>)");
    // A fixed seed makes the draws the same on every run.
    f.random.reseed(7);
    ASSERT_TRUE(f.map.load(f.path("map/misty.ovm"), false));
    const auto &clouds = f.map.mistClouds;
    // One in ten of 2000 gives about 200 clouds, and the bounds allow 60 either way.
    EXPECT_GT(clouds.size(), 140u);
    EXPECT_LT(clouds.size(), 260u);
    bool bothTypes[2] = {false, false};
    for (const MistCloud &c : clouds) {
        ASSERT_TRUE(c.type == 0 || c.type == 1);
        bothTypes[c.type] = true;
        const float radius = c.type == 0 ? 10.0f : 0.5f;
        const float channel = channelValue(channelByte(0.5f));
        // A random whole number below the radius' whole part (none below 1) plus radius × channel.
        EXPECT_GE(c.size, radius * channel);
        // With a channel near 0.5, radius 10 gives a whole number from 0 to 9 plus about 5, so
        // sizes run from about 5 to below 15. Radius 0.5 has whole part 0, so max keeps the upper
        // bound above the lower one.
        EXPECT_LT(c.size, std::max(1.0f, std::trunc(radius)) + radius * channel);
        EXPECT_GE(c.angle, 0.0f);
        EXPECT_LT(c.angle, 360.0f);
        EXPECT_GT(c.alpha, 0.0f);
        EXPECT_LE(c.alpha, 1.0f);
    }
    EXPECT_TRUE(bothTypes[0] && bothTypes[1]);

    // Without mist types a loaded map gets no clouds.
    f.write("map/misty.xml", "<map/>");
    ASSERT_TRUE(f.map.load(f.path("map/misty.ovm"), false));
    EXPECT_TRUE(f.map.mistClouds.empty());
}

TEST(GameMapLoad, MapScriptOnlyWhenAskedAndAllowed)
{
    MapFixture f;
    f.terrain("story", 2, 2, 0.0f);
    f.write("map/story.lua", "outbuffer = {size = 0}\nfunction main() end\n");
    f.write("map/story.xml", R"(<map usescript="1"/>)");
    const QString path = f.path("map/story.ovm");

    // The description allows the script, but the caller did not ask for it, so no host is made.
    ASSERT_TRUE(f.map.load(path, false));
    EXPECT_EQ(f.map.scriptHost, nullptr);

    ASSERT_TRUE(f.map.load(path, true));
    ASSERT_NE(f.map.scriptHost, nullptr);
    EXPECT_TRUE(f.map.scriptHost->hasState());
    EXPECT_EQ(f.log.lines.last(), "<font color=white>地图脚本装载成功!</font>");

    f.write("map/story.lua", "io.open('/tmp/x', 'w')\n");
    // A script that fails does not fail the map: load still returns true and the host exists, but
    // without a state. Callers must therefore check hasState and not just the pointer.
    ASSERT_TRUE(f.map.load(path, true));
    ASSERT_NE(f.map.scriptHost, nullptr);
    EXPECT_FALSE(f.map.scriptHost->hasState());
    ASSERT_GE(f.log.lines.size(), 2);
    // The failure notice comes first and the reason after it, so the notice is the last line but
    // one.
    EXPECT_EQ(f.log.lines[f.log.lines.size() - 2], "<font color=red>地图脚本装载失败!</font>");
    EXPECT_TRUE(f.log.lines.last().contains("story.lua:1: attempt to index global 'io'"))
        << "the reason, with the script's file and line: " << f.log.lines.last().toStdString();

    f.write("map/story.xml", R"(<map usescript="0"/>)");
    // Here the caller asks and the description refuses. The host from the previous load must be
    // gone too.
    ASSERT_TRUE(f.map.load(path, true));
    EXPECT_EQ(f.map.scriptHost, nullptr);
}

TEST(GameMapLoad, ReleaseEmptiesEverythingOnce)
{
    MapFixture f;
    int texturesReleased = 0;
    f.map.hooks.releaseTextures = [&] { ++texturesReleased; };
    // Releasing with no map loaded returns false and must not call the hook, or the count of 1
    // further down would be higher.
    EXPECT_FALSE(f.map.release());
    f.terrain("r", 2, 2, 1.0f, {rockAt(1, 1, 0)});
    f.write("map/r.xml", R"(<map><halo/><mist/><asteroid/><startpoint/></map>)");
    ASSERT_TRUE(f.map.load(f.path("map/r.ovm"), false));
    ASSERT_TRUE(f.map.release());
    EXPECT_EQ(f.log.lines.last(), "<font color=white>释放地图成功</font>");
    EXPECT_EQ(texturesReleased, 1);
    const GameMap &m = f.map;
    // The description fills one entry of each kind, so these lists were not empty simply for lack
    // of input.
    EXPECT_TRUE(m.terrain.empty() && m.asteroids.empty() && m.fixedAsteroids.empty() && m.halos.empty()
                && m.mistTypes.empty() && m.asteroidModels.empty() && m.startPoints.empty() && m.wayPoints.empty()
                && m.coarseGrid.head.empty() && m.skyPicture.isNull());
    EXPECT_EQ(m.columns, 0u);
    // The second release finds nothing, returns false and leaves the texture count at 1.
    EXPECT_FALSE(f.map.release());
    EXPECT_EQ(texturesReleased, 1);
}

} // namespace
