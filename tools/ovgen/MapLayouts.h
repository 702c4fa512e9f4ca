#pragma once

#include <QString>

#include <vector>

// The maps of the default mod: their size, terrain features and way-point graph. The
// descriptions (content/ov/map/NAME.xml) name the start points by way-point number.
struct MapLayout {
    struct Field {
        float x, y, radius;
        enum Kind {
            Asteroids,
            Mist,
            Resource
        } kind;
        float strength; // 0 ... 1
    };
    struct Point {
        float x, y, radius;
        std::vector<int> neighbours;
    };
    QString name;
    int size;
    unsigned seed;
    std::vector<Field> fields;
    std::vector<Point> wayPoints;
};

const std::vector<MapLayout> &mapLayouts();
