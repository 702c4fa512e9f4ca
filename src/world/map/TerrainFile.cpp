#include "world/map/TerrainFile.h"

#include "common/ModelStream.h"

#include <cmath>

namespace {

constexpr qint64 kAsteroidBytes = 8 * 4;
constexpr qint64 kWayPointBytes = 4 * 4; // x, y, radius, neighbour count

bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool positiveFinite(float v)
{
    return std::isfinite(v) && v > 0.0f;
}

// n × cell / coarse, truncated, plus one; −1 when it does not fit an int.
qint64 coarseCount(int n, float cell, float coarse)
{
    const double v = double(n) * double(cell) / double(coarse);
    if (!(v >= 0.0) || v >= double(kMaxAsteroidGridCells))
        return -1;
    return qint64(v) + 1;
}

bool readGridHeader(ModelStreamReader &in, GridHeader &g)
{
    if (!in.has(12))
        return false;
    g.columns = in.int32();
    g.rows = in.int32();
    g.cellSize = in.float32();
    return true;
}

// The float layouts: every value is kept exactly as stored.
bool readFloatCells(ModelStreamReader &in, qint32 version, qint64 total, TerrainGrid &grid)
{
    const qint64 bytesPerCell = version == 4093 ? 16 : 12;
    if (total > in.remaining() / bytesPerCell)
        return false;
    for (qint64 i = 0; i < total; ++i) {
        const float asteroid = in.float32();
        const float gap = in.float32();
        const float resource = version == 4093 ? in.float32() : 0.0f;
        in.int32();
        grid.set(size_t(i), 0, asteroid);
        grid.set(size_t(i), 1, gap);
        grid.set(size_t(i), 2, resource);
    }
    return true;
}

bool readPackedCells(ModelStreamReader &in, qint64 total, TerrainGrid &grid)
{
    if (total > in.remaining() / 4)
        return false;
    // Bits 16–23, 8–15 and 0–7 of each big-endian word are the cell's three bytes.
    const char *p = in.take(qsizetype(total) * 4);
    quint8 *cell = grid.bytes();
    for (qint64 i = 0; i < total; ++i, p += 4, cell += kTerrainChannels) {
        cell[0] = quint8(p[1]);
        cell[1] = quint8(p[2]);
        cell[2] = quint8(p[3]);
    }
    return true;
}

bool readRunCells(ModelStreamReader &in, qint64 total, TerrainGrid &grid, QString *error)
{
    // A record is the cell's asteroid, gap and resource bytes, then the run length, so read
    // little-endian its low three bytes are the cell as the grid keeps it. They are stored as
    // one word whose fourth byte, 0, falls on the next cell, which no record has reached yet
    // and which is still 0; the last cell, which no run may reach, keeps that word inside the
    // grid. Empty cells are not written: the grid starts zero, and the pages of empty regions
    // stay untouched.
    const qint64 last = total - 1;
    const char *const first = in.position();
    const char *const end = first + (in.remaining() / 4) * 4;
    const char *p = first;
    quint8 *const cells = grid.bytes();
    qint64 position = 0;
    // Stores the next record's cell and returns its run length; the cell lies inside the grid
    // wherever this is called, even for a length the caller then refuses.
    auto take = [&] {
        const quint32 record = qFromLittleEndian<quint32>(p);
        p += 4;
        const qint64 length = record >> 24;
        const quint32 cell = record & 0x00ffffffu;
        if (cell != 0)
            qToLittleEndian<quint32>(cell, cells + position * kTerrainChannels);
        return length;
    };
    // While four records remain and four of the longest runs stay short of the last cell, the
    // next four records can reach neither end: only their lengths need a look.
    constexpr qint64 kLongestRun = 255;
    while (last - position > 4 * kLongestRun && end - p >= 16) {
        for (int k = 0; k < 4; ++k) {
            const qint64 length = take();
            if (length == 0)
                return refuse(error, QStringLiteral("a terrain run of length 0"));
            position += length;
        }
    }
    while (position < last) {
        if (p == end)
            return refuse(error, QStringLiteral("the terrain runs end before the grid is filled"));
        const char *const record = p;
        const qint64 length = qFromLittleEndian<quint32>(record) >> 24;
        if (length == 0)
            return refuse(error, QStringLiteral("a terrain run of length 0"));
        if (length > last - position)
            return refuse(error, QStringLiteral("a terrain run reaches beyond the grid"));
        take();
        position += length;
    }
    in.take(p - first);
    return true;
}

bool readAsteroids(ModelStreamReader &in, std::vector<Asteroid> &out)
{
    if (!in.has(4))
        return false;
    const qint32 count = in.int32();
    if (count < 0 || count > in.remaining() / kAsteroidBytes)
        return false;
    out.resize(size_t(count));
    for (Asteroid &s : out) {
        s.x = in.float32();
        s.y = in.float32();
        s.z = in.float32();
        s.a = in.float32();
        s.b = in.float32();
        s.c = in.float32();
        s.density = in.float32();
        s.model = in.int32();
    }
    return true;
}

bool readWayPoints(ModelStreamReader &in, std::vector<WayPoint> &out, QString *error)
{
    if (!in.has(4))
        return refuse(error, QStringLiteral("the way-point count is missing"));
    const qint32 count = in.int32();
    if (count < 0 || count > in.remaining() / kWayPointBytes)
        return refuse(error, QStringLiteral("the way-point count reaches beyond the file"));
    out.resize(size_t(count));
    for (WayPoint &w : out) {
        if (!in.has(kWayPointBytes))
            return refuse(error, QStringLiteral("a way-point reaches beyond the file"));
        w.x = in.float32();
        w.y = in.float32();
        w.radius = in.float32();
        const qint32 k = in.int32();
        if (k < 0 || k > in.remaining() / 4)
            return refuse(error, QStringLiteral("a neighbour count reaches beyond the file"));
        w.neighbours.resize(size_t(k));
        for (int &n : w.neighbours) {
            n = in.int32();
            if (n < 0 || n >= count)
                return refuse(error, QStringLiteral("a way-point names a missing neighbour"));
        }
    }
    return true;
}

} // namespace

float channelValue(quint32 byte)
{
    return float(byte / 255.0);
}

quint8 channelByte(float value)
{
    // NaN and anything below zero store as 0; values above 1 as 255.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return quint8(double(value) * 255.0);
}

bool coarseGridFor(const GridHeader &terrain, GridHeader &coarse)
{
    if (!positiveFinite(terrain.cellSize) || !positiveFinite(coarse.cellSize))
        return false;
    const qint64 columns = coarseCount(terrain.columns, terrain.cellSize, coarse.cellSize);
    const qint64 rows = coarseCount(terrain.rows, terrain.cellSize, coarse.cellSize);
    if (columns < 0 || rows < 0 || columns * rows > kMaxAsteroidGridCells)
        return false;
    coarse.columns = int(columns);
    coarse.rows = int(rows);
    return true;
}

bool readTerrainFile(const QByteArray &bytes, TerrainFile &out, QString *error)
{
    out = TerrainFile();
    ModelStreamReader in(bytes.constData(), bytes.size());
    if (!in.has(4))
        return refuse(error, QStringLiteral("the file is too short for a terrain file"));
    out.version = in.int32();
    // Unknown newer magics read as the current layout, older ones as the oldest.
    const qint32 layout = qBound(kTerrainVersionOldest - 1, out.version, kTerrainVersionCurrent);
    const bool withAdditions = layout >= kTerrainVersionOldest;

    if (!readGridHeader(in, out.terrain) || !readGridHeader(in, out.fine)
        || (withAdditions && !readGridHeader(in, out.coarse)))
        return refuse(error, QStringLiteral("the grid headers are incomplete"));
    if (layout < kTerrainVersionCurrent) {
        if (!in.has(8))
            return refuse(error, QStringLiteral("the grid headers are incomplete"));
        in.int32();
        in.int32();
    }

    const GridHeader &t = out.terrain;
    if (t.columns < 0 || t.rows < 0 || qint64(t.columns) * t.rows > kMaxTerrainCells)
        return refuse(error,
                      QStringLiteral("the terrain grid of %1 × %2 cells cannot be read").arg(t.columns).arg(t.rows));
    if (!positiveFinite(t.cellSize))
        return refuse(error, QStringLiteral("the terrain cell size is not a positive number"));
    if (out.fine.columns < 0 || out.fine.rows < 0 || !positiveFinite(out.fine.cellSize)
        || qint64(out.fine.columns) * out.fine.rows > kMaxAsteroidGridCells)
        return refuse(error, QStringLiteral("the fine asteroid grid cannot exist"));
    if (!withAdditions)
        out.coarse = GridHeader{0, 0, kCoarseCellSize};
    if (!coarseGridFor(t, out.coarse))
        return refuse(error, QStringLiteral("the coarse asteroid grid cannot exist"));

    const qint64 total = qint64(t.columns) * t.rows;
    // Every layout needs at least this much of the file for the cells it claims, so the
    // check comes before the grid is allocated.
    const qint64 least = layout >= 4095 ? (total > 1 ? (total - 2) / 255 + 1 : 0) * 4 : total * 4;
    if (least > in.remaining())
        return refuse(error, QStringLiteral("the terrain grid reaches beyond the file"));
    out.cells.reset(unsigned(t.columns), unsigned(t.rows));

    if (layout >= 4095) {
        if (!readRunCells(in, total, out.cells, error))
            return false;
    } else if (layout == 4094) {
        if (!readPackedCells(in, total, out.cells))
            return refuse(error, QStringLiteral("the terrain grid reaches beyond the file"));
    } else if (!readFloatCells(in, layout, total, out.cells)) {
        return refuse(error, QStringLiteral("the terrain grid reaches beyond the file"));
    }

    if (!readAsteroids(in, out.asteroids))
        return refuse(error, QStringLiteral("the asteroid list reaches beyond the file"));
    if (withAdditions && !readWayPoints(in, out.wayPoints, error))
        return false;
    return true;
}

QByteArray terrainFileBytes(const GridHeader &terrain, const GridHeader &fine, const GridHeader &coarse,
                            const TerrainGrid &cells, const std::vector<Asteroid> &asteroids,
                            const std::vector<WayPoint> &wayPoints)
{
    ModelStreamWriter out(qsizetype(64 + asteroids.size() * kAsteroidBytes + cells.cellCount() * 3 / 2));
    out.int32(kTerrainVersionCurrent);
    for (const GridHeader *g : {&terrain, &fine, &coarse}) {
        out.int32(g->columns);
        out.int32(g->rows);
        out.float32(g->cellSize);
    }

    const qint64 total = qint64(cells.cellCount());
    const qint64 last = total - 1;
    const quint8 *bytes = cells.holdsBytes() ? cells.bytes() : nullptr;
    auto empty = [&](qint64 i) {
        if (bytes) {
            const quint8 *c = bytes + i * kTerrainChannels;
            return (c[0] | c[1] | c[2]) == 0;
        }
        return cells.value(size_t(i), 0) == 0.0f && cells.value(size_t(i), 1) == 0.0f
               && cells.value(size_t(i), 2) == 0.0f;
    };
    auto byteOf = [&](qint64 i, int channel) {
        return bytes ? quint32(bytes[i * kTerrainChannels + channel])
                     : quint32(channelByte(cells.value(size_t(i), channel)));
    };
    for (qint64 position = 0; position < last;) {
        qint64 length = 1;
        while (length < 255 && position + length < last && empty(position + length))
            ++length;
        out.int32(
            qint32(byteOf(position, 0) << 24 | byteOf(position, 1) << 16 | byteOf(position, 2) << 8 | quint32(length)));
        position += length;
    }

    out.int32(qint32(asteroids.size()));
    for (const Asteroid &s : asteroids) {
        for (float f : {s.x, s.y, s.z, s.a, s.b, s.c, s.density})
            out.float32(f);
        out.int32(s.model);
    }
    out.int32(qint32(wayPoints.size()));
    for (const WayPoint &w : wayPoints) {
        out.float32(w.x);
        out.float32(w.y);
        out.float32(w.radius);
        out.int32(qint32(w.neighbours.size()));
        for (int n : w.neighbours)
            out.int32(n);
    }
    return out.bytes();
}
