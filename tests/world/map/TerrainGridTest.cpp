// The terrain grid keeps each channel as its byte and gives back exactly the value that byte
// stands for; values that no byte stands for make it keep floats instead.
#include "MapFixture.h"

#include "common/ModelStream.h"
#include "world/map/TerrainGrid.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

// What a stored byte has always meant: byte / 255 in double precision, rounded to a float.
float byteValue(int b)
{
    volatile double d = b; // computed at run time, not folded like the table
    return float(d / 255.0);
}

TEST(TerrainGrid, EveryByteReadsAsItsExactValue)
{
    // A version 4094 file of 256 cells, cell b holding bytes b, 255 − b and b / 2.
    ModelStreamWriter out;
    out.int32(4094);
    for (int v : {256, 1})
        out.int32(v);
    out.float32(1.0f);
    for (int v : {1, 1})
        out.int32(v);
    out.float32(40.0f);
    for (int v : {1, 1})
        out.int32(v);
    out.float32(500.0f);
    out.int32(0);
    out.int32(0);
    for (int b = 0; b < 256; ++b)
        out.int32(b << 16 | (255 - b) << 8 | b / 2);
    out.int32(0); // asteroids
    out.int32(0); // way-points
    TerrainFile t;
    QString why;
    ASSERT_TRUE(readTerrainFile(out.bytes(), t, &why)) << why.toStdString();
    EXPECT_TRUE(t.cells.holdsBytes());
    EXPECT_EQ(t.cells.storageBytes(), 256u * 3);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(std::bit_cast<quint32>(t.cells.value(size_t(b), 0)), std::bit_cast<quint32>(byteValue(b))) << b;
        EXPECT_EQ(t.cells.value(size_t(b), 1), byteValue(255 - b)) << b;
        EXPECT_EQ(t.cells.value(size_t(b), 2), byteValue(b / 2)) << b;
        EXPECT_EQ(exactChannelByte(byteValue(b)), b);
    }
}

TEST(TerrainGrid, ValuesNoByteHoldsStayExact)
{
    TerrainGrid grid;
    grid.reset(2, 2);
    grid.set(0, 0, byteValue(200));
    grid.set(1, 2, 0.4f); // 102 / 255
    EXPECT_TRUE(grid.holdsBytes());
    for (float odd : {0.3f, -0.0f, 1.5f, -0.25f, std::nanf("")})
        EXPECT_EQ(exactChannelByte(odd), -1) << odd;

    grid.set(3, 1, 0.3f);
    EXPECT_FALSE(grid.holdsBytes());
    EXPECT_EQ(grid.storageBytes(), 4u * 3 * sizeof(float));
    EXPECT_EQ(grid.value(0, 0), byteValue(200)); // what was there keeps its value
    EXPECT_EQ(grid.value(1, 2), 0.4f);
    EXPECT_EQ(grid.value(3, 1), 0.3f);
    grid.set(2, 0, -0.0f);
    EXPECT_TRUE(std::signbit(grid.value(2, 0)));

    // A copy is as exact, and writing stores each value as its byte.
    const TerrainGrid copy = grid;
    EXPECT_EQ(copy.values(), grid.values());
    grid.zeroChannel(0);
    EXPECT_EQ(grid.value(0, 0), 0.0f);
    EXPECT_EQ(copy.value(0, 0), byteValue(200));
    TerrainFile back;
    ASSERT_TRUE(readTerrainFile(
        terrainFileBytes(GridHeader{2, 2, 1.0f}, GridHeader{1, 1, 40.0f}, GridHeader{1, 1, 500.0f}, copy, {}, {}),
        back));
    EXPECT_TRUE(back.cells.holdsBytes());
    EXPECT_EQ(back.cells.value(0, 0), byteValue(200));
    EXPECT_EQ(back.cells.value(1, 2), 0.4f);
}

TEST(TerrainGrid, LargeMapsLoadAndSaveBack)
{
    // Large enough for the file and the grid to be placed on huge pages.
    const unsigned columns = 1024, rows = 1000;
    TerrainGrid grid;
    grid.reset(columns, rows);
    for (size_t i = 0; i < grid.cellCount() - 1; ++i)
        for (int c = 0; c < 3; ++c)
            grid.set(i, c, byteValue(int((i + size_t(c) * 31) % 256)));
    ASSERT_TRUE(grid.holdsBytes());
    const QByteArray file = terrainFileBytes(GridHeader{int(columns), int(rows), 2.0f}, GridHeader{1, 1, 40.0f},
                                             GridHeader{1, 1, 500.0f}, grid, {}, {});
    ASSERT_GT(file.size(), 2 << 20);
    MapFixture f;
    f.write(QStringLiteral("map/big.ovm"), file);
    ASSERT_TRUE(f.map.load(f.path(QStringLiteral("map/big.ovm")), false));
    EXPECT_TRUE(f.map.terrain == grid);
    EXPECT_EQ(f.map.cell(1023, 999)[2], 0.0f);
    const TerrainGrid copy = f.map.terrain;
    EXPECT_EQ(terrainFileBytes(GridHeader{int(columns), int(rows), 2.0f}, GridHeader{1, 1, 40.0f},
                               GridHeader{1, 1, 500.0f}, copy, {}, {}),
              file);
}

} // namespace
