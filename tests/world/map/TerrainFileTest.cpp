// The terrain file on its own: layouts of every version, the run-length rule and refusals.
#include "world/map/TerrainFile.h"
#include "common/ModelStream.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

std::vector<float> grid(int columns, int rows, const std::vector<std::array<float, 3>> &cells = {})
{
    std::vector<float> out(size_t(columns) * rows * 3, 0.0f);
    for (size_t i = 0; i < cells.size(); ++i)
        for (int k = 0; k < 3; ++k)
            out[i * 3 + k] = cells[i][size_t(k)];
    return out;
}

QByteArray write(int columns, int rows, const std::vector<float> &cells, const std::vector<Asteroid> &asteroids = {},
                 const std::vector<WayPoint> &wayPoints = {})
{
    const GridHeader terrain{columns, rows, 1.0f};
    GridHeader coarse{0, 0, 500.0f};
    EXPECT_TRUE(coarseGridFor(terrain, coarse));
    return terrainFileBytes(terrain, GridHeader{1, 1, 40.0f}, coarse, TerrainGrid::fromValues(columns, rows, cells),
                            asteroids, wayPoints);
}

// The int32 records between the headers (40 bytes) and the asteroid count.
std::vector<quint32> runRecords(const QByteArray &file)
{
    std::vector<quint32> records;
    const qsizetype end = file.size() - 8; // no asteroids, no way-points
    for (qsizetype p = 40; p < end; p += 4)
        records.push_back(qFromBigEndian<quint32>(file.constData() + p));
    return records;
}

TEST(TerrainFile, RunsCoverZeroCellsButNeverTheLast)
{
    // 2 × 2, only the first cell set: one record of length 3; cell (1,1) is not stored.
    const QByteArray small = write(2, 2, grid(2, 2, {{1.0f, 0.5f, 0.2f}}));
    EXPECT_EQ(runRecords(small), (std::vector<quint32>{0xff7f3303u}));

    // Every cell set: one record per cell but the last, each of length 1.
    const QByteArray full = write(2, 2, grid(2, 2, {{1, 1, 1}, {0, 0, 1.0f / 255}, {1, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(runRecords(full), (std::vector<quint32>{0xffffff01u, 0x00000101u, 0xff000001u}));

    // Long empty stretches split at 255 cells; the last cell is left out of the final run.
    const QByteArray wide = write(600, 1, grid(600, 1, {{0, 1, 0}}));
    EXPECT_EQ(runRecords(wide), (std::vector<quint32>{0x00ff00ffu, 0x000000ffu, 0x00000059u}));

    for (const QByteArray &file : {small, full, wide}) {
        TerrainFile back;
        QString why;
        ASSERT_TRUE(readTerrainFile(file, back, &why)) << why.toStdString();
        EXPECT_EQ(terrainFileBytes(back.terrain, back.fine, back.coarse, back.cells, back.asteroids, back.wayPoints),
                  file);
    }
    TerrainFile back;
    ASSERT_TRUE(readTerrainFile(small, back));
    EXPECT_EQ(back.cells.values(), grid(2, 2, {{1.0f, channelValue(0x7f), channelValue(0x33)}}));
    // Cells of length-1 runs side by side, up to the unstored last cell, which stays zero.
    ASSERT_TRUE(readTerrainFile(full, back));
    EXPECT_EQ(back.cells.values(), grid(2, 2, {{1, 1, 1}, {0, 0, channelValue(1)}, {1, 0, 0}}));
}

TEST(TerrainFile, EveryByteSurvivesReadingAndWriting)
{
    for (quint32 b = 0; b < 256; ++b)
        EXPECT_EQ(channelByte(channelValue(b)), b);
    EXPECT_EQ(channelByte(std::nanf("")), 0);
    EXPECT_EQ(channelByte(-1.0f), 0);
    EXPECT_EQ(channelByte(7.0f), 255);
}

TEST(TerrainFile, AsteroidsAndWayPointsReadBack)
{
    Asteroid rock;
    rock.x = 12.5f;
    rock.y = -3.0f;
    rock.z = 7.0f;
    rock.a = 90.0f;
    rock.density = 7.3f;
    rock.model = 17;
    const std::vector<WayPoint> ways{{1, 2, 25, {1}}, {3, 4, 30, {0, 1}}};
    TerrainFile back;
    ASSERT_TRUE(readTerrainFile(write(3, 2, grid(3, 2), {rock, rock}, ways), back));
    ASSERT_EQ(back.asteroids.size(), 2u);
    EXPECT_EQ(back.asteroids[1].x, 12.5f);
    EXPECT_EQ(back.asteroids[1].density, 7.3f);
    EXPECT_EQ(back.asteroids[1].model, 17);
    ASSERT_EQ(back.wayPoints.size(), 2u);
    EXPECT_EQ(back.wayPoints[1].radius, 30.0f);
    EXPECT_EQ(back.wayPoints[1].neighbours, (std::vector<int>{0, 1}));
}

// A file of an older layout, field by field: 2 × 1 grid of cell size 250, one asteroid, one
// way-point where the layout has them.
QByteArray olderFile(qint32 magic)
{
    ModelStreamWriter out;
    out.int32(magic);
    for (int k : {2, 1})
        out.int32(k);
    out.float32(250.0f);
    out.int32(3);
    out.int32(3);
    out.float32(40.0f);
    if (magic >= 4092) {
        out.int32(99); // stored coarse counts are ignored
        out.int32(99);
        out.float32(100.0f);
    }
    if (magic < 4096) {
        out.int32(-7);
        out.int32(-7);
    }
    if (magic == 4094) {
        out.int32(0x00ff8001);
        out.int32(0x00010203);
    } else if (magic <= 4093) {
        for (float asteroid : {1.0f, 0.25f}) {
            out.float32(asteroid);
            out.float32(0.5f);
            if (magic == 4093)
                out.float32(0.75f);
            out.int32(123);
        }
    } else {
        out.int32(0x40000001); // 4095 and 4096: runs, the last cell never stored
    }
    out.int32(1);
    for (float f : {5.0f, 6.0f, 7.0f, 0.0f, 0.0f, 0.0f, 2.0f})
        out.float32(f);
    out.int32(4);
    if (magic >= 4092) {
        out.int32(1);
        for (float f : {1.0f, 2.0f, 3.0f})
            out.float32(f);
        out.int32(0);
    }
    return out.bytes();
}

TEST(TerrainFile, ReadsEveryVersion)
{
    struct Case {
        qint32 magic;
        std::vector<float> cells;
        int coarseColumns; // 2 × 250 / coarse cell size, + 1
        size_t wayPoints;
    };
    const float b80 = channelValue(0x80), b01 = channelValue(1), b02 = channelValue(2), b03 = channelValue(3);
    const std::vector<Case> cases{
        {4000, {1.0f, 0.5f, 0, 0.25f, 0.5f, 0}, 2, 0}, // older: no coarse header, 500 kept
        {4092, {1.0f, 0.5f, 0, 0.25f, 0.5f, 0}, 6, 1},
        {4093, {1.0f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f}, 6, 1},
        {4094, {1.0f, b80, b01, b01, b02, b03}, 6, 1},
        {4095, {channelValue(0x40), 0, 0, 0, 0, 0}, 6, 1},
        {4096, {channelValue(0x40), 0, 0, 0, 0, 0}, 6, 1},
        {5000, {channelValue(0x40), 0, 0, 0, 0, 0}, 6, 1}, // newer reads as 4096
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.magic);
        TerrainFile t;
        QString why;
        ASSERT_TRUE(readTerrainFile(olderFile(c.magic), t, &why)) << why.toStdString();
        EXPECT_EQ(t.version, c.magic);
        EXPECT_EQ(t.cells.values(), c.cells);
        EXPECT_EQ(t.terrain.cellSize, 250.0f);
        EXPECT_EQ(t.fine.columns, 3);
        EXPECT_EQ(t.coarse.columns, c.coarseColumns);
        EXPECT_EQ(t.coarse.rows, c.magic < 4092 ? 1 : 3); // 1 × 250 / 100 + 1
        ASSERT_EQ(t.asteroids.size(), 1u);
        EXPECT_EQ(t.asteroids[0].z, 7.0f);
        EXPECT_EQ(t.asteroids[0].model, 4);
        EXPECT_EQ(t.wayPoints.size(), c.wayPoints);
    }
}

QByteArray patched(QByteArray file, qsizetype offset, quint32 value)
{
    qToBigEndian<quint32>(value, file.data() + offset);
    return file;
}

TEST(TerrainFile, RefusesWhatReachesBeyondTheGridOrTheFile)
{
    const std::vector<WayPoint> ways{{1, 2, 25, {0}}};
    const QByteArray good = write(2, 2, grid(2, 2, {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}), {Asteroid{}}, ways);
    // Every shorter prefix of a valid file is missing something it promises.
    for (qsizetype n = 0; n < good.size(); ++n) {
        TerrainFile t;
        EXPECT_FALSE(readTerrainFile(good.left(n), t)) << n << " bytes";
    }
    // Records sit at 40 and 44, the asteroid count at 48, the way-point count at 84, its
    // neighbour count at 100 and its neighbour at 104.
    const struct {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"run of length 0", patched(good, 40, 0xff000000u)},
        {"run over the last cell", patched(good, 44, 0xff000002u)},
        {"negative columns", patched(good, 4, 0xffffffffu)},
        {"grid larger than the file", patched(patched(good, 4, 3000), 8, 3000)},
        {"zero cell size", patched(good, 12, 0)},
        {"NaN fine cell size", patched(good, 24, 0x7fc00000u)},
        {"tiny coarse cell size", patched(good, 36, 1)},
        {"asteroid count beyond the file", patched(good, 48, 1000)},
        {"negative asteroid count", patched(good, 48, 0x80000000u)},
        {"way-point count beyond the file", patched(good, 84, 2)},
        {"neighbour count beyond the file", patched(good, 100, 0x7fffffffu)},
        {"missing neighbour", patched(good, 104, 1)},
        {"negative neighbour", patched(good, 104, 0xffffffffu)},
    };
    TerrainFile t;
    ASSERT_TRUE(readTerrainFile(good, t));
    for (const auto &c : cases) {
        QString why;
        EXPECT_FALSE(readTerrainFile(c.file, t, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }

    // A grid long enough for its runs to be read several at a time refuses the same faults.
    const QByteArray wide = write(3000, 1, grid(3000, 1, {{1, 0, 0}}));
    ASSERT_TRUE(readTerrainFile(wide, t));
    const qsizetype records = (wide.size() - 48) / 4;
    for (qsizetype r = 0; r < records; ++r) {
        QString why;
        EXPECT_FALSE(readTerrainFile(patched(wide, 40 + 4 * r, 0x01000000u), t, &why)) << r;
        EXPECT_EQ(why, QStringLiteral("a terrain run of length 0")) << r;
        EXPECT_FALSE(readTerrainFile(wide.left(40 + 4 * r), t, &why)) << r;
    }
    QString why;
    EXPECT_FALSE(readTerrainFile(patched(wide, 40 + 4 * (records - 1), 0x000000ffu), t, &why));
    EXPECT_EQ(why, QStringLiteral("a terrain run reaches beyond the grid"));
}

// A grid with hundreds of thousands of runs is decoded by several threads at once; it must
// read exactly as one thread reads it, and be refused for the same faults with the same reason
// wherever they lie.
TEST(TerrainFile, AGridOfManyRunsReadsAndRefusesAsOneThreadWould)
{
    const int columns = 1000, rows = 1200;
    std::vector<float> cells = grid(columns, rows);
    quint32 state = 12345;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (size_t i = 0; i < cells.size() / 3; ++i) {
        const size_t column = i / rows;
        // Bands of dense cells, and empty bands whose runs are split at 255 cells.
        if (column % 200 < 120 && next() % 3 != 0)
            for (int k = 0; k < 3; ++k)
                cells[i * 3 + k] = channelValue((next() >> 8) % 256);
    }
    std::vector<Asteroid> asteroids(20000);
    for (size_t i = 0; i < asteroids.size(); ++i)
        asteroids[i].x = float(i);
    const QByteArray file = write(columns, rows, cells, asteroids);
    const qsizetype records = (file.size() - 48 - qsizetype(asteroids.size()) * 32) / 4;
    ASSERT_GT(records, 300000);

    TerrainFile back;
    QString why;
    ASSERT_TRUE(readTerrainFile(file, back, &why)) << why.toStdString();
    EXPECT_EQ(back.cells.values(), TerrainGrid::fromValues(columns, rows, cells).values());
    ASSERT_EQ(back.asteroids.size(), asteroids.size());
    EXPECT_EQ(back.asteroids.back().x, float(asteroids.size() - 1));
    EXPECT_EQ(terrainFileBytes(back.terrain, back.fine, back.coarse, back.cells, back.asteroids, back.wayPoints), file);
    // The grid's memory may come back with the values of a grid freed before: a grid full
    // of values, freed, leaves none of them in the next one read.
    std::vector<float> full(cells.size(), 1.0f);
    const QByteArray fullFile = write(columns, rows, full);
    for (int round = 0; round < 3; ++round) {
        TerrainFile before, again;
        ASSERT_TRUE(readTerrainFile(fullFile, before));
        before = TerrainFile();
        ASSERT_TRUE(readTerrainFile(file, again));
        EXPECT_EQ(again.cells, back.cells) << round;
    }

    const qsizetype lastRecord = records - 1;
    for (const qsizetype r : {qsizetype(0), records / 7, records / 2, records - 300, lastRecord}) {
        EXPECT_FALSE(readTerrainFile(patched(file, 40 + 4 * r, 0x01000000u), back, &why)) << r;
        EXPECT_EQ(why, QStringLiteral("a terrain run of length 0")) << r;
        EXPECT_FALSE(readTerrainFile(file.left(40 + 4 * r), back, &why)) << r;
    }
    EXPECT_FALSE(readTerrainFile(patched(file, 40 + 4 * lastRecord, 0x000000ffu), back, &why));
    EXPECT_EQ(why, QStringLiteral("a terrain run reaches beyond the grid"));
}

} // namespace
