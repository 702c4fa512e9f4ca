#pragma once

#include "world/map/MapRecords.h"
#include "world/map/TerrainGrid.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

constexpr qint32 kTerrainVersionCurrent = 4096;
constexpr qint32 kTerrainVersionOldest = 4092; // earlier magics read as 4092 less its additions
constexpr float kFineCellSize = 40.0f;
constexpr float kCoarseCellSize = 500.0f;

// Grids larger than these are refused rather than allocated: no real map comes near them,
// and a damaged header must not be able to ask for gigabytes.
constexpr qint64 kMaxTerrainCells = qint64(1) << 26;
constexpr qint64 kMaxAsteroidGridCells = qint64(1) << 24;

// The terrain file as read: its headers, the grid of terrain.columns × terrain.rows cells,
// the asteroids and the way-points.
struct TerrainFile {
    qint32 version = kTerrainVersionCurrent; // the magic as stored
    GridHeader terrain{0, 0, 1.0f};
    GridHeader fine{0, 0, kFineCellSize};
    GridHeader coarse{0, 0, kCoarseCellSize}; // counts recomputed from the terrain on reading
    TerrainGrid cells;
    std::vector<Asteroid> asteroids;
    std::vector<WayPoint> wayPoints;
};

// The coarse grid's counts for a terrain: trunc(n × cell size / coarse cell size) + 1 each.
// False when they cannot be formed (bad cell sizes) or exceed kMaxAsteroidGridCells.
bool coarseGridFor(const GridHeader &terrain, GridHeader &coarse);

// Reads every version. A file is refused (false, with the reason) when a count, a run or a
// way-point index reaches beyond the grid, the lists or the file, or a grid cannot exist.
bool readTerrainFile(const QByteArray &bytes, TerrainFile &out, QString *error = nullptr);

// Writes version 4096; `cells` holds terrain.columns × terrain.rows cells.
QByteArray terrainFileBytes(const GridHeader &terrain, const GridHeader &fine, const GridHeader &coarse,
                            const TerrainGrid &cells, const std::vector<Asteroid> &asteroids,
                            const std::vector<WayPoint> &wayPoints);

// A channel value as its stored byte, trunc(value × 255) kept inside 0–255.
quint8 channelByte(float value);
// A stored byte as its channel value.
float channelValue(quint32 byte);
