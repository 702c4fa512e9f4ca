// Feeds arbitrary bytes to the terrain reader, then does with whatever it accepts what the
// game does on loading: chain both asteroid grids and write the file again.
#include "fuzz/FuzzSupport.h"
#include "fuzz/map/TerrainSeeds.h"
#include "world/map/AsteroidGrid.h"
#include "world/map/TerrainFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    fuzzCheck("terrain_fuzz", condition, what);
}

// Every chain ends, and holds only asteroids of the list.
void walk(const AsteroidGrid &grid, const std::vector<Asteroid> &list)
{
    size_t seen = 0;
    for (int head : grid.head)
        for (int i = head; i >= 0; i = list[size_t(i)].next) {
            check(size_t(i) < list.size(), "a chain leaves the list");
            check(++seen <= list.size(), "a chain runs in a loop");
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    writeSeedsWhenAsked(terrainSeedFiles());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TerrainFile t;
    if (!readTerrainFile(bytes, t))
        return 0;
    check(t.cells.cellCount() == size_t(t.terrain.columns) * size_t(t.terrain.rows), "cells out of step with the grid");

    // The load's fixed-asteroid rule: each asteroid names the last level-0 one before it.
    std::vector<Asteroid> fixed;
    for (size_t i = 0; i < t.asteroids.size(); ++i) {
        if (t.asteroids[i].density == 0.0f)
            fixed.push_back(t.asteroids[i]);
        t.asteroids[i].fixedIndex = int(fixed.size()) - 1;
    }
    AsteroidGrid fine, coarse;
    fine.header = t.fine;
    coarse.header = t.coarse;
    chainAsteroidGrids(t.asteroids, fixed, fine, coarse);
    walk(coarse, t.asteroids);
    walk(fine, fixed);

    // What was accepted writes out as the current version and reads back. Channels that are
    // not 0 but store as byte 0 start runs of their own only in that first writing; from
    // then on writing and reading change nothing.
    auto bytesOf = [](const TerrainFile &f) {
        return terrainFileBytes(f.terrain, f.fine, f.coarse, f.cells, f.asteroids, f.wayPoints);
    };
    TerrainFile again, third;
    check(readTerrainFile(bytesOf(t), again), "written file does not read back");
    const QByteArray written = bytesOf(again);
    check(readTerrainFile(written, third), "written file does not read back");
    check(bytesOf(third) == written, "written file does not read back the same");
    return 0;
}
