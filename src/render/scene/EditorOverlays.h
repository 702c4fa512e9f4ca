#pragma once

#include <QString>

#include <vector>

class Camera;
class GameMap;
class SceneRenderer;
struct MapEditor;

// What the map editor's overlays are drawn from: the map, the editor's tool and selection
// state, and the model chosen in its panel (−1 for none) with its size hint.
struct EditorOverlayState {
    const GameMap *map = nullptr;
    const MapEditor *editor = nullptr;
    int chosenModel = -1;
    float chosenModelSize = 0.0f;
    bool paused = false;
};

// A way-point number to be written over the scene, at a window point (pixels, y downwards).
struct EditorOverlayLabel {
    float x = 0.0f, y = 0.0f;
    QString text;
};

// Step 10 of the scene in map editing, by the editor's tool: the rubber band, placement
// previews and selection markers (tools 1 and 5), the way-point circles, links and start
// points (tools 2 and 4), the chosen halo's outline (tool 3). The way-point numbers are text,
// which the window writes with Qt over the finished frame.
void drawEditorOverlays(SceneRenderer &scene, const Camera &camera, const EditorOverlayState &state,
                        std::vector<EditorOverlayLabel> &labels);
