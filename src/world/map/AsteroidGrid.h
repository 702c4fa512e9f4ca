#pragma once

#include "world/map/MapRecords.h"

#include <vector>

// A uniform grid over the map whose cells chain asteroids through their `next` fields.
// Chains keep the order in which asteroids were appended.
struct AsteroidGrid {
    GridHeader header;
    std::vector<int> head; // first asteroid of each cell (column-major), −1 when empty
    std::vector<int> tail;

    // Takes the header's size with every chain empty.
    void reset(const GridHeader &size);
    void clear();
    // The cell under (x, y), −1 outside the grid.
    int cellAt(float x, float y) const;
    // Appends list[index] at the end of the chain of the cell under it; outside the grid it
    // stays unchained.
    void append(std::vector<Asteroid> &list, int index);
};

// Chains every asteroid into the coarse grid, and into the fine grid each fixed asteroid that
// an asteroid names by its fixed index. A fixed asteroid named more than once stands where
// it was named last, and appears once.
void chainAsteroidGrids(std::vector<Asteroid> &asteroids, std::vector<Asteroid> &fixedAsteroids, AsteroidGrid &fine,
                        AsteroidGrid &coarse);
