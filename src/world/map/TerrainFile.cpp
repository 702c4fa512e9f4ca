#include "world/map/TerrainFile.h"

#include "common/ModelStream.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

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

// Stores the record at `p` into the grid at `position` and returns its run length. The cell
// is stored as one little-endian word, whose low three bytes are the cell as the grid keeps
// it; its fourth byte, 0, falls on the next cell, which no later record has written yet. Empty
// cells are not written: the grid starts zero, and the pages of empty regions stay untouched.
inline qint64 storeRecord(const char *p, quint8 *cells, qint64 position)
{
    const quint32 record = qFromLittleEndian<quint32>(p);
    const quint32 cell = record & 0x00ffffffu;
    if (cell != 0)
        qToLittleEndian<quint32>(cell, cells + position * kTerrainChannels);
    return qint64(record >> 24);
}

// Decodes records from `p` on, the first at cell `position`, until the position reaches the
// last cell; false (with the reason) as soon as a record cannot be a run of the grid. `p` and
// `position` end where the runs end.
bool decodeRuns(const char *&p, const char *end, qint64 &position, qint64 last, quint8 *cells, QString *error)
{
    // While four records remain and four of the longest runs stay short of the last cell, the
    // next four records can reach neither end: only their lengths need a look.
    constexpr qint64 kLongestRun = 255;
    while (last - position > 4 * kLongestRun && end - p >= 16) {
        for (int k = 0; k < 4; ++k, p += 4) {
            const qint64 length = storeRecord(p, cells, position);
            if (length == 0)
                return refuse(error, QStringLiteral("a terrain run of length 0"));
            position += length;
        }
    }
    while (position < last) {
        if (p == end)
            return refuse(error, QStringLiteral("the terrain runs end before the grid is filled"));
        const qint64 length = qFromLittleEndian<quint32>(p) >> 24;
        if (length == 0)
            return refuse(error, QStringLiteral("a terrain run of length 0"));
        if (length > last - position)
            return refuse(error, QStringLiteral("a terrain run reaches beyond the grid"));
        storeRecord(p, cells, position);
        p += 4;
        position += length;
    }
    return true;
}

// The cells that `count` records starting at `p` cover, and whether one of them is 0 long.
struct StretchLength {
    qint64 cells = 0;
    bool hasEmptyRun = false;
};

StretchLength stretchLength(const char *p, qint64 count)
{
    StretchLength out;
    qint64 i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    // Four records at a time: the length is the fourth byte of each.
    const __m128i lengths = _mm_set1_epi32(int(0xff000000u));
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    __m128i empty = zero;
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i * 4)), lengths);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
        empty = _mm_or_si128(empty, _mm_cmpeq_epi32(v, zero));
    }
    out.cells = qint64(quint64(_mm_cvtsi128_si64(sums)) + quint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums))));
    out.hasEmptyRun = _mm_movemask_epi8(empty) != 0;
#endif
    for (; i < count; ++i) {
        const qint64 length = qint64(qFromLittleEndian<quint32>(p + i * 4) >> 24);
        out.cells += length;
        out.hasEmptyRun |= length == 0;
    }
    return out;
}

// Decodes `count` records from `p`, the first at cell `position`, all known to be runs that end
// at cell `endCell`, and zeroes the cells of the stretch just ahead of the records that fill
// them, so that each part of the grid is written while it is in this processor's cache. The
// last record's cell is stored as its three bytes alone: the word would reach the first cell
// of the next stretch, which another thread may be writing.
void decodeStretch(const char *p, qint64 count, qint64 position, qint64 endCell, quint8 *cells)
{
    constexpr qint64 kZeroedAhead = 8192; // cells
    qint64 zeroed = position;
    auto zeroUpTo = [&](qint64 to) {
        std::memset(cells + zeroed * kTerrainChannels, 0, size_t(to - zeroed) * kTerrainChannels);
        zeroed = to;
    };
    for (qint64 i = 0; i + 1 < count; ++i, p += 4) {
        // A run is shorter than the block, and a record that is not the last one of the
        // stretch ends before its end cell, so its word lies inside the block zeroed here.
        if (position + 2 > zeroed)
            zeroUpTo(std::min(endCell, zeroed + kZeroedAhead));
        position += storeRecord(p, cells, position);
    }
    zeroUpTo(endCell);
    if (count > 0) {
        quint8 *cell = cells + position * kTerrainChannels;
        const quint32 record = qFromLittleEndian<quint32>(p);
        cell[0] = quint8(record);
        cell[1] = quint8(record >> 8);
        cell[2] = quint8(record >> 16);
    }
}

// A large grid's runs are decoded by several threads. Where a stretch of records starts in
// the grid is only known from the lengths of all records before it, so the threads first sum
// the lengths of their share of the records, then each decodes a stretch from its known start.
// The stretches end before the stretch where the runs reach the last cell (or the first that
// holds a run of length 0): from there on the records are decoded one thread alone, with every
// check in the order of the file, so that a damaged file is refused exactly as it always was.
class ParallelRuns {
public:
    static constexpr int kMostThreads = 4;
    static constexpr int kPiecesPerThread = 32;
    static constexpr int kPieces = kMostThreads * kPiecesPerThread;
    // Below this many records a second thread costs more than it saves.
    static constexpr qint64 kLeastRecords = qint64(1) << 18;

    ParallelRuns(const char *first, qint64 records, qint64 last, quint8 *cells)
        : m_first(first), m_records(records), m_last(last), m_cells(cells)
    {}

    // How many records were decoded, and the cell that follows them.
    qint64 decodedRecords() const { return m_decodedRecords; }
    qint64 decodedCells() const { return m_decodedCells; }

    void run(int threads)
    {
        m_threads = threads;
        std::vector<std::thread> helpers;
        helpers.reserve(size_t(threads));
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back([this, t] { work(t); });
            } catch (const std::exception &) {
                break; // this thread sums the missing shares and decodes with fewer hands
            }
        }
        const int helping = int(helpers.size());
        for (int t = helping + 1; t < threads; ++t)
            sumShare(t);
        sumShare(0);
        for (int done = m_summed.load(std::memory_order_acquire); done < helping;
             done = m_summed.load(std::memory_order_acquire))
            m_summed.wait(done, std::memory_order_acquire);
        plan(helping + 1);
        m_planned.store(true, std::memory_order_release);
        m_planned.notify_all();
        decodeShare(0);
        for (std::thread &h : helpers)
            h.join();
    }

private:
    qint64 pieceStart(int piece) const { return m_records * piece / kPieces; }

    void work(int t)
    {
        sumShare(t);
        m_summed.fetch_add(1, std::memory_order_release);
        m_summed.notify_one();
        m_planned.wait(false, std::memory_order_acquire);
        decodeShare(t);
    }

    void sumShare(int t)
    {
        // The shares of threads that do not exist are summed by the last one that does.
        const int from = t * kPiecesPerThread;
        const int to = t + 1 == m_threads ? kPieces : from + kPiecesPerThread;
        for (int piece = from; piece < to; ++piece)
            m_lengths[piece] =
                stretchLength(m_first + pieceStart(piece) * 4, pieceStart(piece + 1) - pieceStart(piece));
    }

    void plan(int hands)
    {
        m_hands = hands;
        int pieces = 0;
        qint64 cells = 0;
        m_cellAt[0] = 0;
        while (pieces < kPieces && !m_lengths[pieces].hasEmptyRun && m_last - cells >= m_lengths[pieces].cells) {
            cells += m_lengths[pieces].cells;
            m_cellAt[++pieces] = cells;
        }
        m_pieces = pieces;
        m_decodedRecords = pieceStart(pieces);
        m_decodedCells = cells;
    }

    void decodeShare(int t)
    {
        const int from = m_pieces * t / m_hands;
        const int to = m_pieces * (t + 1) / m_hands;
        if (from < to)
            decodeStretch(m_first + pieceStart(from) * 4, pieceStart(to) - pieceStart(from), m_cellAt[from],
                          m_cellAt[to], m_cells);
    }

    const char *const m_first;
    const qint64 m_records;
    const qint64 m_last;
    quint8 *const m_cells;
    int m_threads = 1;
    int m_hands = 1;
    int m_pieces = 0;
    qint64 m_decodedRecords = 0;
    qint64 m_decodedCells = 0;
    StretchLength m_lengths[kPieces];
    qint64 m_cellAt[kPieces + 1] = {};
    std::atomic<int> m_summed{0};
    std::atomic<bool> m_planned{false};
};

bool readRunCells(ModelStreamReader &in, const GridHeader &size, TerrainGrid &grid, QString *error)
{
    // Records follow one another until the position reaches the last cell, which no run may
    // reach and which stays zero: the word of the record before it stays inside the grid.
    const qint64 total = qint64(size.columns) * size.rows;
    const qint64 last = total - 1;
    const char *const first = in.position();
    const char *const end = first + (in.remaining() / 4) * 4;
    const char *p = first;
    qint64 position = 0;
    const qint64 records = (end - first) / 4;
    const int threads = int(std::min<unsigned>(std::thread::hardware_concurrency(), ParallelRuns::kMostThreads));
    if (threads > 1 && records >= ParallelRuns::kLeastRecords && last > 0) {
        // The threads zero the cells they fill; the cells after theirs are zeroed here.
        grid.resetUnfilled(unsigned(size.columns), unsigned(size.rows));
        ParallelRuns runs(first, records, last, grid.bytes());
        runs.run(threads);
        p += runs.decodedRecords() * 4;
        position = runs.decodedCells();
        std::memset(grid.bytes() + position * kTerrainChannels, 0, size_t(total - position) * kTerrainChannels);
    } else {
        grid.reset(unsigned(size.columns), unsigned(size.rows));
    }
    if (!decodeRuns(p, end, position, last, grid.bytes(), error))
        return false;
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
    if (layout >= 4095) {
        if (!readRunCells(in, t, out.cells, error))
            return false;
    } else {
        out.cells.reset(unsigned(t.columns), unsigned(t.rows));
        const bool read =
            layout == 4094 ? readPackedCells(in, total, out.cells) : readFloatCells(in, layout, total, out.cells);
        if (!read)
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
