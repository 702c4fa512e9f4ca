#pragma once

// A small map to edit (a 1000 × 1000 terrain of empty cells in a scratch mod), and a camera
// that looks straight down on it through a 1024 × 1024 window: world x and y are window
// pixels, y counted upwards, so that a test can put the cursor on what it means. The scale
// is a power of two: whole coordinates project exactly, onto the edges they lie on.
#include "world/map/MapFixture.h"
#include "world/mapedit/EditorMouse.h"
#include "world/mapedit/MapEditor.h"

#include <algorithm>
#include <iterator>

constexpr int kView = 1024;

struct EditFixture : MapFixture {
    MapEditor editor;
    EditorCamera camera{500.0f, 500.0f, 0.0f, 0.0f, 0.7854f, 100.0f};

    explicit EditFixture(const std::vector<Asteroid> &asteroids = {}, const std::vector<WayPoint> &wayPoints = {})
    {
        terrain(QStringLiteral("edit"), 1000, 1000, 0.0f, asteroids, wayPoints);
        EXPECT_TRUE(map.load(path(QStringLiteral("map/edit.ovm")), false));
    }

    static CameraMatrices topDown()
    {
        CameraMatrices m;
        const double ortho[16] = {2.0 / kView, 0, 0, 0, 0, 2.0 / kView, 0, 0, 0, 0, -1.0 / 16384, 0, -1, -1, 0, 1};
        std::copy(std::begin(ortho), std::end(ortho), m.projection);
        m.viewport[2] = m.viewport[3] = kView;
        return m;
    }

    // Mouse input for world points: the press at (pressX, pressY), the cursor at (x, y).
    static EditorMouseInput at(float pressX, float pressY, float x, float y)
    {
        EditorMouseInput in;
        in.pressX = int(pressX);
        in.pressY = kView - int(pressY);
        in.x = int(x);
        in.y = kView - int(y);
        in.matricesKnown = true;
        in.matrices = topDown();
        return in;
    }

    EditorMouseResult step(const EditorMouseInput &in) { return editorMouseStep(map, editor, camera, in); }
};

inline WayPoint wayPoint(float x, float y, float radius, std::vector<int> neighbours = {})
{
    WayPoint w;
    w.x = x;
    w.y = y;
    w.radius = radius;
    w.neighbours = std::move(neighbours);
    return w;
}

inline std::vector<bool> marks(const GameMap &map)
{
    std::vector<bool> out;
    for (const Asteroid &a : map.asteroids)
        out.push_back(a.selected);
    return out;
}
