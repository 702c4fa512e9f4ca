#pragma once

#include <cstddef>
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
        const int c0 = cellIndex(x - radius), c1 = cellIndex(x + radius);
        const int r0 = cellIndex(y - radius), r1 = cellIndex(y + radius);
        for (int c = c0; c <= c1; ++c) {
            if (c < 0 || c >= columns)
                continue;
            for (int r = r0; r <= r1; ++r) {
                if (r < 0 || r >= rows)
                    continue;
                for (int u = heads[std::size_t(c) * rows + r]; u >= 0; u = unitNext[u])
                    visit(u);
            }
        }
    }

private:
    int cellIndex(float coordinate) const;

    std::vector<int> heads;        // per cell: first unit or -1
    std::vector<int> nextNonEmpty; // per cell: next filled cell or -1
    std::vector<int> unitNext;     // per unit: next unit in the same cell or -1
    int firstNonEmpty = -1;
};
