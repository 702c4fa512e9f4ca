/*
 * Builds small terrain files in memory and returns them as pairs of file name and bytes. Files of
 * the current layout go through terrainFileBytes, the writer the fuzz target also uses, while the
 * older layouts are written number by number, with the magic deciding which fields appear. The
 * values come from constants and loop counters, so each run gives the same bytes.
 */
#include "fuzz/map/TerrainSeeds.h"

#include "common/ModelStream.h"
#include "world/map/TerrainFile.h"

namespace {

// A current file: a columns × rows grid with a few set cells between empty stretches,
// asteroids and a ring of way-points.
QByteArray currentFile(int columns, int rows, int asteroids, int wayPoints)
{
    const GridHeader terrain{columns, rows, 2.0f};
    GridHeader coarse{0, 0, kCoarseCellSize};
    coarseGridFor(terrain, coarse);
    std::vector<float> cells(size_t(columns) * rows * kTerrainChannels, 0.0f);
    // Only every seventh value is touched, in tenths from 0.0 to 1.0: index 7 gives 0.7, index 14
    // gives 0.3, and index 77 stays 0.
    for (size_t i = 0; i < cells.size(); i += 7)
        cells[i] = float(i % 11) / 10.0f;
    std::vector<Asteroid> rocks(static_cast<size_t>(asteroids));
    for (int i = 0; i < asteroids; ++i) {
        // With cells 2 units wide, 8 columns allow x from 0 to 16, far edge included; the + 1 also
        // keeps the divisor above zero.
        rocks[size_t(i)].x = float(i * 13 % (columns * 2 + 1));
        rocks[size_t(i)].y = float(i * 7 % (rows * 2 + 1));
        rocks[size_t(i)].density = float(i % 3);
        rocks[size_t(i)].model = i;
    }
    std::vector<WayPoint> ways(static_cast<size_t>(wayPoints));
    // Each point links to the next and the previous one: of three, point 0 names 1 and 2. A single
    // point names itself twice.
    for (int i = 0; i < wayPoints; ++i)
        ways[size_t(i)] = WayPoint{float(i), float(i), 25.0f, {(i + 1) % wayPoints, (i + wayPoints - 1) % wayPoints}};
    return terrainFileBytes(terrain, GridHeader{columns / 20 + 1, rows / 20 + 1, kFineCellSize}, coarse,
                            TerrainGrid::fromValues(unsigned(columns), unsigned(rows), cells), rocks, ways);
}

// An older layout, field by field: a 3 × 2 grid, one asteroid, one way-point where it has them.
QByteArray olderFile(qint32 magic)
{
    ModelStreamWriter out;
    out.int32(magic);
    // Terrain and fine grid headers, then the coarse one from 4092 on.
    const int headers = magic < 4092 ? 2 : 3;
    const GridHeader grids[3] = {{3, 2, 1.0f}, {1, 1, 40.0f}, {1, 1, 500.0f}};
    for (int g = 0; g < headers; ++g) {
        out.int32(grids[g].columns);
        out.int32(grids[g].rows);
        out.float32(grids[g].cellSize);
    }
    out.int32(0);
    out.int32(0);
    for (int i = 0; i < 6; ++i) {
        // 4094 has one integer per cell; 4093 has three floats and an integer, the older layouts
        // two floats and an integer.
        if (magic == 4094) {
            out.int32(0x00102030 + i);
            continue;
        }
        out.float32(0.1f * i);
        out.float32(0.5f);
        if (magic == 4093)
            out.float32(0.25f);
        out.int32(0);
    }
    out.int32(1);
    for (int k = 0; k < 7; ++k)
        out.float32(1.0f);
    out.int32(2);
    if (magic >= 4092) {
        out.int32(1);
        for (float f : {1.0f, 1.0f, 20.0f})
            out.float32(f);
        out.int32(1);
        out.int32(0);
    }
    return out.bytes();
}

} // namespace

std::vector<std::pair<QString, QByteArray>> terrainSeedFiles()
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    for (qint32 magic : {4000, 4092, 4093, 4094})
        seeds.emplace_back(QStringLiteral("v%1.ovm").arg(magic), olderFile(magic));
    seeds.emplace_back(QStringLiteral("v4096-empty.ovm"), currentFile(0, 0, 0, 0));
    seeds.emplace_back(QStringLiteral("v4096-1x1.ovm"), currentFile(1, 1, 1, 1));
    seeds.emplace_back(QStringLiteral("v4096-8x6.ovm"), currentFile(8, 6, 5, 3));
    seeds.emplace_back(QStringLiteral("v4096-40x30.ovm"), currentFile(40, 30, 20, 6));
    return seeds;
}
