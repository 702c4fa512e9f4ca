#include "math/CSpatialGrid.h"

#include <bit>
#include <cmath>

void CSpatialGrid::resize(int columns_, int rows_, float cellSize_, int capacity)
{
    columns = columns_ > 0 ? columns_ : 0;
    rows = rows_ > 0 ? rows_ : 0;
    cellSize = cellSize_ > 0.0f ? cellSize_ : 1.0f;
    // A whole size m of at most 2^16: with 2^s ≥ m and k = 32 + s, n / m is n × (⌊2^k / m⌋ + 1)
    // shifted right by k for every whole n below 2^31, as the product's excess over n / m stays
    // below n / 2^k < 1 / (2 m), less than the distance of any other quotient to the next whole
    // number. The division of the truncated coordinate by the size in double precision gives
    // those same quotients, so the cells are the same.
    m_magic = 0;
    m_shift = 0;
    if (cellSize == std::floor(cellSize) && cellSize <= 65536.0f) {
        const std::uint64_t m = std::uint64_t(cellSize);
        const int s = std::bit_width(m - 1);
        m_shift = 32 + s;
        m_magic = (std::uint64_t(1) << m_shift) / m + 1;
    }
    heads.assign(size_t(columns) * size_t(rows), -1);
    nextNonEmpty.assign(heads.size(), -1);
    unitNext.assign(capacity > 0 ? size_t(capacity) : 0, -1);
    firstNonEmpty = -1;
}

void CSpatialGrid::clear()
{
    int cell = firstNonEmpty;
    while (cell >= 0) {
        const int following = nextNonEmpty[cell];
        heads[cell] = -1;
        nextNonEmpty[cell] = -1;
        cell = following;
    }
    firstNonEmpty = -1;
}

bool CSpatialGrid::holdsTheSameAs(const CSpatialGrid &other) const
{
    // The chains of the units are compared only from cells that head one: a unit slot that is
    // in neither grid may keep any stale link.
    if (columns != other.columns || rows != other.rows || cellSize != other.cellSize || heads != other.heads
        || unitNext.size() != other.unitNext.size())
        return false;
    for (int cell = firstNonEmpty; cell >= 0; cell = nextNonEmpty[size_t(cell)])
        for (int u = heads[size_t(cell)]; u >= 0; u = unitNext[size_t(u)])
            if (unitNext[size_t(u)] != other.unitNext[size_t(u)])
                return false;
    return true;
}

bool CSpatialGrid::insert(int unit, float x, float y)
{
    if (unit < 0 || size_t(unit) >= unitNext.size() || x < 0.0f || y < 0.0f)
        return false;
    const int c = cellIndex(x), r = cellIndex(y);
    if (c < 0 || c >= columns || r < 0 || r >= rows)
        return false;
    const size_t cell = size_t(c) * rows + r;
    if (heads[cell] < 0) {
        nextNonEmpty[cell] = firstNonEmpty;
        firstNonEmpty = static_cast<int>(cell);
    }
    unitNext[unit] = heads[cell];
    heads[cell] = unit;
    return true;
}

int CSpatialGrid::cellHead(int column, int row) const
{
    if (column < 0 || column >= columns || row < 0 || row >= rows)
        return -1;
    return heads[size_t(column) * rows + row];
}
