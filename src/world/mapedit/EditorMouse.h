#pragma once

#include "math/ScreenRay.h"

class GameMap;
struct MapEditor;

// The camera as the editor moves it: the centre it orbits, angles in radians.
struct EditorCamera {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f, pitch = 0.0f, distance = 1.0f;
};

// One step of the mouse as the editor sees it. Positions are window pixels with y downwards,
// as the mouse manager keeps them; `matrices` are those the last frame was drawn with, its
// viewport being the window (y upwards).
struct EditorMouseInput {
    int pressX = 0, pressY = 0, x = 0, y = 0;
    bool leftDown = false, middleDown = false, rightDown = false;
    bool leftReleased = false, middleReleased = false;
    bool shift = false;
    bool matricesKnown = false;
    CameraMatrices matrices;
};

// What a step asks of its caller.
struct EditorMouseResult {
    bool resetPress = false;       // the press position becomes the current one
    bool rebuildCollision = false; // the middle button was released
    int pickedWayPoint = -1;       // to be chosen in the panel's way-point list
};

// The map editor's mouse tool `editor.currentTool` for one step: turning and lifting the
// camera, selecting, moving and raising asteroids, picking, moving, resizing and linking
// way-points, picking, turning and scaling halos.
EditorMouseResult editorMouseStep(GameMap &map, MapEditor &editor, EditorCamera &camera, const EditorMouseInput &input);

// Where the line through a window point (y upwards) meets the ground plane z = 0; false when
// it does not.
bool cursorOnGround(const CameraMatrices &matrices, double x, double y, float *gx, float *gy);
