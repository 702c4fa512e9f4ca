#pragma once

#include <vector>

// One asteroid of a map. The first eight fields are what the terrain file stores; the rest
// exist only while the map is loaded.
struct Asteroid {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float a = 0.0f, b = 0.0f, c = 0.0f; // orientation, degrees
    float density = 0.0f;               // present while the density factor is at least this
    int model = 0;                      // model slot

    float durability = 0.0f;
    bool selected = false; // the map editor's selection
    int next = -1;         // next asteroid in the same grid cell, −1 ends the chain
    int fixedIndex = -1;   // see GameMap::fixedAsteroids
};

struct WayPoint {
    float x = 0.0f, y = 0.0f, radius = 0.0f;
    std::vector<int> neighbours; // way-point indices
};

// Edge and counts of a uniform grid over the map, from the origin.
struct GridHeader {
    int columns = 0;
    int rows = 0;
    float cellSize = 0.0f;
};
