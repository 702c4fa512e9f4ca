#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// A uniform grid of square cells over the map, from the origin. Each cell heads a singly
// linked list of the units (table indices) standing in it; non-empty cells are chained so
// that clearing costs only what was filled.
class CSpatialGrid {
public:
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;

    // capacity: the number of unit slots (indices 0..capacity-1).
    void resize(int columns, int rows, float cellSize, int capacity);
    void clear();
    // Enters the unit in the cell under (x, y); false when the point lies outside the grid.
    bool insert(int unit, float x, float y);

    int cellHead(int column, int row) const;
    // The same cells holding the same units in the same order.
    bool holdsTheSameAs(const CSpatialGrid &other) const;
    int next(int unit) const { return unitNext[unit]; }

    // The candidate with the smallest score around (x, y) within radius R, visiting the
    // cells of trunc(trunc(x - R) / cellSize) .. trunc(trunc(x + R) / cellSize) (and the
    // same for y). A later candidate must score strictly lower to win; -1 when none.
    template <class Filter, class Score>
    int nearest(float x, float y, float radius, Filter accept, Score score) const
    {
        int best = -1;
        float bestScore = 99999.9f;
        forEachInRange(x, y, radius, [&](int unit) {
            if (!accept(unit))
                return;
            const float s = score(unit);
            if (s < bestScore) {
                bestScore = s;
                best = unit;
            }
        });
        return best;
    }

    template <class Visit>
    void forEachInRange(float x, float y, float radius, Visit visit) const
    {
        forEachCellInRange(x, y, radius, [&](std::size_t cell) {
            for (int u = heads[cell]; u >= 0; u = unitNext[u])
                visit(u);
        });
    }

    // Calls visit(cell) for every cell that forEachInRange walks, in the same order; `cell` is
    // column × rows + row, the index cellHead reads.
    template <class Visit>
    void forEachCellInRange(float x, float y, float radius, Visit visit) const
    {
        forEachColumnInRange(x, y, radius, [&](std::size_t first, std::size_t last) {
            for (std::size_t cell = first; cell <= last; ++cell)
                visit(cell);
        });
    }

    // The same cells a column at a time: visit(first, last) for each column in range, with
    // the first and last of its cells in range. Cells are numbered down the columns, so the
    // cells of one column in range are the run first … last.
    template <class Visit>
    void forEachColumnInRange(float x, float y, float radius, Visit visit) const
    {
        const int c0 = std::max(cellIndex(x - radius), 0), c1 = std::min(cellIndex(x + radius), columns - 1);
        const int r0 = std::max(cellIndex(y - radius), 0), r1 = std::min(cellIndex(y + radius), rows - 1);
        if (r0 > r1)
            return;
        for (int c = c0; c <= c1; ++c)
            visit(std::size_t(c) * rows + r0, std::size_t(c) * rows + r1);
    }

    // The column (or row) of a coordinate by the grid's rounding rule; it may lie outside the
    // grid.
    int cellIndexOf(float coordinate) const { return cellIndex(coordinate); }

private:
    // The coordinate is truncated first, then the cell: the grid's own rounding rule. Inline,
    // as every bullet asks for four of them a grid. Within the range of int a cast truncates
    // exactly as std::trunc does, and costs less; beyond it (or for no number) the long way.
    int cellIndex(float coordinate) const
    {
        if (std::fabs(coordinate) < 1e9f) {
            const int whole = static_cast<int>(coordinate);
            if (m_magic != 0) {
                const std::uint64_t size = std::uint64_t(whole < 0 ? -std::int64_t(whole) : std::int64_t(whole));
                const int cell = static_cast<int>((size * m_magic) >> m_shift);
                return whole < 0 ? -cell : cell;
            }
            const double cell = double(whole) / cellSize;
            if (std::fabs(cell) < 1e9)
                return static_cast<int>(cell);
        }
        return static_cast<int>(std::trunc(std::trunc(double(coordinate)) / cellSize));
    }

    // For a cell size that is a whole number (the battle's are), the quotient of a whole
    // coordinate by it is a product and a shift, the same as the division (see resize): a
    // division is among the dearest instructions, and every bullet asks for eight cells.
    std::uint64_t m_magic = 0; // 0: divide
    int m_shift = 0;

    std::vector<int> heads;        // per cell: first unit or -1
    std::vector<int> nextNonEmpty; // per cell: next filled cell or -1
    std::vector<int> unitNext;     // per unit: next unit in the same cell or -1
    int firstNonEmpty = -1;
};
