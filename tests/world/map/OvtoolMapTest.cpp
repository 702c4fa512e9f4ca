// `ovtool map`, run as the program a mod maker runs.
#include "MapFixture.h"
#include "support/ProgramRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

ProgramRun ovtool(const QStringList &args)
{
    return runOvtool(QStringList{"map"} + args);
}

// On a parse error the test is marked as failed and an empty object returned, whose values then
// read as 0 or empty.
QJsonObject json(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.left(200).toStdString();
    return doc.object();
}

TEST(OvtoolMap, DumpShowsTheFileInItsOwnOrder)
{
    MapFixture f;
    Asteroid rock = rockAt(3.5f, 1.0f, 7.5f, 12);
    rock.a = 90.0f;
    // Six cells of three channels: 0.2 is channel 1 of cell 1, and the second 1 is channel 2 of
    // cell 4. The last cell must be zero, because the file never stores it.
    const std::vector<float> cells{1, 0, 0, 0, 0.2f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    // The coarse counts go in as 0 and must come out as 1 and 2, so the dump cannot be repeating
    // the stored ones.
    f.write("m.ovm",
            terrainFileBytes(GridHeader{2, 3, 100.0f}, GridHeader{5, 8, 40.0f}, GridHeader{0, 0, 250.0f},
                             TerrainGrid::fromValues(2, 3, cells), {rock}, {{1, 2, 25, {1}}, {4, 5, 30, {0}}}));
    const ProgramRun run = ovtool({"dump", f.path("m.ovm")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject o = json(run.out);
    EXPECT_EQ(o["version"].toInt(), 4096);
    EXPECT_EQ(o["columns"].toInt(), 2);
    EXPECT_EQ(o["rows"].toInt(), 3);
    EXPECT_EQ(o["cellSize"].toDouble(), 100.0);
    EXPECT_EQ(o["fine"].toObject(), (QJsonObject{{"columns", 5}, {"rows", 8}, {"cellSize", 40}}));
    // Recomputed: 2 × 100 / 250 + 1 and 3 × 100 / 250 + 1.
    EXPECT_EQ(o["coarse"].toObject(), (QJsonObject{{"columns", 1}, {"rows", 2}, {"cellSize", 250}}));
    const QJsonArray c = o["cells"].toArray();
    ASSERT_EQ(c.size(), 6);
    EXPECT_EQ(c[0].toArray(), (QJsonArray{1, 0, 0}));
    // 0.2 × 255 = 51, so the value survives as that byte.
    EXPECT_NEAR(c[1].toArray()[1].toDouble(), 51 / 255.0, 1e-6);
    EXPECT_EQ(c[4].toArray(), (QJsonArray{0, 0, 1}));
    EXPECT_EQ(o["asteroids"].toArray(),
              (QJsonArray{QJsonObject{
                  {"x", 3.5}, {"y", 1}, {"z", 0}, {"a", 90}, {"b", 0}, {"c", 0}, {"density", 7.5}, {"model", 12}}}));
    EXPECT_EQ(o["waypoints"].toArray()[1].toObject(),
              (QJsonObject{{"x", 4}, {"y", 5}, {"radius", 30}, {"neighbours", QJsonArray{0}}}));
}

TEST(OvtoolMap, RefusedFilesAndBadArgumentsFail)
{
    MapFixture f;
    // fromHex skips the spaces, leaving 12 bytes: version 4096, 2 columns and 2 rows. The file
    // ends before the first cell size.
    f.write("bad.ovm", QByteArray::fromHex("00001000 00000002 00000002"));
    ProgramRun run = ovtool({"dump", f.path("bad.ovm")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("bad.ovm: the grid headers are incomplete")) << run.err.toStdString();

    EXPECT_EQ(ovtool({"dump", f.path("none.ovm")}).status, 1);
    EXPECT_EQ(ovtool({"new", f.path("none.png"), f.path("out.ovm")}).status, 1);
    // A failed run must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(f.path("out.ovm")));
    // Status 2 is for arguments, status 1 for files. The picture a.png was not made here, so
    // getting 2 also shows that the seed is checked before the picture is read.
    EXPECT_EQ(ovtool({"new", "a.png", "b.ovm", "--seed", "x"}).status, 2);
    EXPECT_EQ(ovtool({"dump"}).status, 2);
}

TEST(OvtoolMap, NewBuildsTheSameMapForTheSameSeed)
{
    MapFixture f;
    // The factors keep channels within a byte: red reaches 39 × 5 = 195, green 79 and blue 249.
    f.picture("map/isle.png", 80, 40, [](int x, int y) { return qRgb(y * 5, x, 200 + (x + y) % 50); });
    f.write("map/isle.xml", R"(<map fullname="Isle"><asteroid model="4"/></map>)");
    // Each call starts a program of its own, so equal bytes can come only from the seed and the
    // input files, not from state left in memory. The map's log lines arrive on the error stream,
    // which keeps the output stream free for the JSON of dump.
    auto made = [&](const QString &out, const QString &seed) {
        const ProgramRun run = ovtool({"new", f.path("map/isle.png"), f.path(out), "--seed", seed});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("新建地图成功"));
        QFile file(f.path(out));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray a = made("a.ovm", "5");
    EXPECT_EQ(made("b.ovm", "5"), a);
    EXPECT_NE(made("c.ovm", "6"), a);

    const QJsonObject o = json(ovtool({"dump", f.path("a.ovm")}).out);
    EXPECT_EQ(o["columns"].toInt(), 80);
    EXPECT_EQ(o["rows"].toInt(), 40);
    EXPECT_EQ(o["fine"].toObject()["columns"].toInt(), 3);
    const QJsonArray asteroids = o["asteroids"].toArray();
    // Blue is at least 200, so a cell has an asteroid at least one time in 56, which makes 57 or
    // more on average in 3200 cells. The bound also keeps the loop below from passing on an empty
    // list.
    EXPECT_GT(asteroids.size(), 10);
    for (const QJsonValue &s : asteroids)
        EXPECT_EQ(s["model"].toInt(), 4);
    // Cell (x 7, y 3): red 15 is the mist, green 7 the resource; column-major order.
    const QJsonArray cell = o["cells"].toArray()[7 * 40 + 3].toArray();
    // The index above is 7 × 40 + 3 = 283, seven full columns of 40 rows and then row 3; row-major
    // order would put this cell at 3 × 80 + 7 = 247.
    EXPECT_NEAR(cell[1].toDouble(), 15 / 255.0, 1e-6);
    EXPECT_NEAR(cell[2].toDouble(), 7 / 255.0, 1e-6);
}

} // namespace
