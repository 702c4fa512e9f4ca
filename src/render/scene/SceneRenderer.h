#pragma once

#include "math/CVec3.h"
#include "render/FrameDepth.h"
#include "render/scene/RenderQueue.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Camera;
class COvModel;
class GameMap;
class GameRenderer;
class InterfaceManager;
class Panel;
class RenderHost;
class Settings;
struct GLUquadric;

// What one frame of the scene is drawn from, besides the renderer's own state: the world's
// map and settings (either may be missing) and the clock of the frame.
struct SceneState {
    const GameMap *map = nullptr;
    const Settings *settings = nullptr;
    bool editing = false;
    bool paused = false;
    bool slowMotion = false;
    // Wall-clock milliseconds of this frame, and the time of day in milliseconds.
    int frameMilliseconds = 0;
    unsigned clockMilliseconds = 0;
};

// What the markers that belong to a unit need to know of it.
struct MarkerUnit {
    CVec3 position;
    float a = 0, b = 0, c = 0; // yaw, pitch, bank in degrees
    int model = -1;
    int motion = 0;
    int frame = 0;
    float size = 1;          // the definition's radius
    int corners = 3;         // of its ring
    float buildFraction = 1; // how far its construction has come, 0 to 1
};

// The scene: sky, fog, light, asteroids, the queued models, dust, markers, sun sprites, mist
// clouds, the glow and the interface, in that order. The last game tick of every frame
// fills the render and marker queues; a paused world keeps them and they are drawn again.
class SceneRenderer {
public:
    SceneRenderer(RenderHost &host, GameRenderer &renderer, Camera &camera);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer &) = delete;
    SceneRenderer &operator=(const SceneRenderer &) = delete;

    bool queueModel(int model, int motion, int frame, float x, float y, float z, float rotZ, float rotX, float rotY,
                    float scale);
    bool queueMountedModel(int model, int motion, int frame, float x, float y, float z,
                           const std::array<float, 12> &parameters);
    bool queueMarker(float x, float y, float z, float size, int relation, int kind, bool flag, int unit);

    // Turns the pictures of a loaded map into textures: the sky (kept in memory as well for
    // the fog colours), halos and mist types.
    void loadMapPictures(GameMap &map);
    // Deletes those textures again when the map is released.
    void releaseMapPictures(GameMap &map);
    // From now on the sky is drawn.
    void markSceneLoaded();
    // The interface the scene shows its mist overlay on (the "gapmask" panel, when there is
    // one); found once, after the interface is built.
    void attachInterface(InterfaceManager &ui);

    // The camera matrices of the last frame drawn; false before the first one.
    bool lastMatrices(double modelView[16], double projection[16]) const;

    // Whether this frame's scene goes through the glow; never for an empty scene.
    bool glowActive(const SceneState &state) const;
    void drawScene(const SceneState &state);

    FrameQueue<RenderItem, 2048> renderQueue;
    FrameQueue<Marker, 2048> markerQueue;
    bool sceneLoaded = false;
    float asteroidDensity = 5.0f;
    // The mist strength under the camera centre of the last frame.
    float mistStrength = 0.0f;
    int viewport[4] = {0, 0, 0, 0};
    unsigned skyTexture = 0;
    QImage skyImage;
    int frameTimeDivisor = 7;
    float effectTime = 0.0f;
    CVec3 lastEye;
    std::vector<CVec3> starPoints;
    std::unique_ptr<GLUquadric, void (*)(GLUquadric *)> skyQuadric;
    // Drawing that later parts of the game own: graphic effects, the map editor's overlays
    // and the interface. Each runs at its place in the frame when set.
    std::function<void()> drawEffects;
    std::function<void()> drawEditorOverlays;
    std::function<void()> drawInterface;
    // The battle's units as markers see them: false when the unit is gone. And the
    // position of the player's unit, false when there is none.
    std::function<bool(int unit, MarkerUnit &out)> markerUnit;
    std::function<bool(CVec3 &out)> playerPosition;

private:
    struct SceneFlags {
        bool glow = false;
        bool shaders = false;
        bool asteroidOutlines = false;
        bool unitOutlines = false;
        bool paused = false;
        bool editing = false;
        bool mist = false;
    };
    SceneFlags sceneFlags(const SceneState &state) const;
    double aspect() const;
    bool queueItem(int model, bool mounted, int motion, int frame, float x, float y, float z,
                   const std::array<float, 12> &parameters);
    void drawSky();
    void placeLight(const GameMap *map);
    void lookUpMist(const GameMap *map, bool glow);
    void drawAsteroids(const GameMap &map, const SceneFlags &flags);
    void drawRenderQueue(const SceneFlags &flags);
    void drawDust();
    void drawMarkers(const GameMap *map);
    void drawHighlight(const Marker &m, const MarkerUnit &unit);
    void drawOffscreenArrow(const Marker &m, const MarkerUnit &unit);
    void drawArrowhead(const Marker &m, const MarkerUnit &unit);
    void drawRing(const Marker &m, const MarkerUnit *unit);
    void drawScreenRing(const Marker &m);
    void drawPlacement(const Marker &m, const MarkerUnit *unit, const GameMap *map);
    void drawSunSprites(const GameMap &map);
    void drawMistClouds(const GameMap &map);
    // The culling of asteroids and queued models: the point, or the point moved towards the
    // eye by `size`, inside the viewport; otherwise drawn only when the two lie on opposite
    // sides of the window.
    bool cullVisible(const CVec3 &point, float size) const;
    bool projectScene(const CVec3 &point, double *wx, double *wy, double *wz) const;
    void bindModelProgram(COvModel *model, unsigned *lastProgram, COvModel **lastModel, bool shaders);
    void setFogColour(const CVec3 &point);

    RenderHost &host;
    GameRenderer &renderer;
    Camera &camera;
    InterfaceManager *ui = nullptr;
    Panel *gapmask = nullptr;
    bool matricesKnown = false;
    double sceneModelView[16] = {};
    double sceneProjection[16] = {};
    unsigned runtimeClock = 0;
    // The depth the sun sprites are measured against (resolved when the frame is multisampled).
    FrameDepth sunDepth;
};
