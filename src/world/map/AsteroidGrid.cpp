/*
 * Sorts asteroids into map cells as linked lists of indices: head and tail hold each cell's ends,
 * and the asteroids' own `next` fields hold the links. A chain therefore makes sense only together
 * with the list it was built from. Since an asteroid has a single `next`, it can stand in one
 * chain at a time, and chaining starts from a reset grid.
 */
#include "world/map/AsteroidGrid.h"

#include <algorithm>

namespace {

// x / cell, truncated, when it falls inside 0 … count − 1; −1 otherwise (also for NaN).
int index(float coordinate, float cellSize, int count)
{
    const double v = double(coordinate) / double(cellSize);
    // Tested before truncation, because −0.5 would otherwise become cell 0.
    if (!(v >= 0.0 && v < double(count)))
        return -1;
    return int(v);
}

} // namespace

void AsteroidGrid::reset(const GridHeader &size)
{
    header = size;
    const size_t cells = size_t(std::max(0, size.columns)) * size_t(std::max(0, size.rows));
    head.assign(cells, -1);
    tail.assign(cells, -1);
}

void AsteroidGrid::clear()
{
    head.clear();
    tail.clear();
    head.shrink_to_fit();
    tail.shrink_to_fit();
}

int AsteroidGrid::cellAt(float x, float y) const
{
    if (head.empty() || !(header.cellSize > 0.0f))
        return -1;
    const int column = index(x, header.cellSize, header.columns);
    const int row = index(y, header.cellSize, header.rows);
    if (column < 0 || row < 0)
        return -1;
    // With 10 rows, column 2 and row 3 give cell 23.
    return column * header.rows + row;
}

void AsteroidGrid::append(std::vector<Asteroid> &list, int i)
{
    list[size_t(i)].next = -1;
    const int cell = cellAt(list[size_t(i)].x, list[size_t(i)].y);
    if (cell < 0)
        return;
    // The tail index makes an append one step, however long the chain is.
    if (tail[size_t(cell)] < 0)
        head[size_t(cell)] = i;
    else
        list[size_t(tail[size_t(cell)])].next = i;
    tail[size_t(cell)] = i;
}

void chainAsteroidGrids(std::vector<Asteroid> &asteroids, std::vector<Asteroid> &fixedAsteroids, AsteroidGrid &fine,
                        AsteroidGrid &coarse)
{
    coarse.reset(coarse.header);
    fine.reset(fine.header);
    for (size_t i = 0; i < asteroids.size(); ++i)
        coarse.append(asteroids, int(i));
    for (Asteroid &f : fixedAsteroids)
        f.next = -1;

    // Appending a fixed asteroid a second time would link its chain into a loop; the order
    // that repeated appends stand for is that of each one's last naming.
    std::vector<char> seen(fixedAsteroids.size(), 0);
    std::vector<int> order;
    // Walking backwards, the first sight of an index is its last naming. Asteroids naming 0, 1, 0
    // give the order 0, 1, and the reversed walk below appends 1 and then 0.
    for (size_t i = asteroids.size(); i-- > 0;) {
        const int f = asteroids[i].fixedIndex;
        if (f >= 0 && size_t(f) < fixedAsteroids.size() && !seen[size_t(f)]) {
            seen[size_t(f)] = 1;
            order.push_back(f);
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        fine.append(fixedAsteroids, *it);
}
