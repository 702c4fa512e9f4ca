#pragma once

// GLEW must come before any other OpenGL header, Qt's included.
#include <GL/glew.h>

#include "engine/GameWindow.h"
#include "math/CVec3.h"
#include "render/FrameClock.h"
#include "render/RenderQueue.h"

#include <QOpenGLWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class COvModel;
class GameMap;
class EngineLink;
class InterfaceManager;
class KeyboardManager;
class MouseManager;
class QOpenGLFramebufferObject;
class Widget;
struct GLUquadric;

// The game's one window: owns the OpenGL context, runs the frame loop on a 1 ms timer,
// turns Qt's input events into the keyboard and mouse tables, and owns what is drawn
// from: the model table, the shader programs, the glow buffers and the effect textures.
class COvGraphic : public QOpenGLWidget, public GameWindow {
public:
    static constexpr int kModelSlots = 2048;
    static constexpr int kShaderSlots = 64;
    static constexpr int kEffectTextures = 256;
    static constexpr int kGlowBuffers = 5;
    static constexpr int kGlowSizes[kGlowBuffers] = {1024, 512, 256, 128, 64};

    COvGraphic(EngineLink &engine, KeyboardManager &keyboard, MouseManager &mouse, bool startFullScreen,
               QWidget *parent = nullptr);
    ~COvGraphic() override;

    // GameWindow
    void setEffectLevel(int level) override { effectLevel = level; }
    void setAsteroidDensity(float factor) override { asteroidDensity = factor; }
    void leaveFullScreen() override;
    void setMultisampling(bool enabled) override;
    void resetFrameClock() override;
    bool shaderSupport() const override { return shadersSupported; }

    void logMessage(const QString &text);
    QString modPath(const QString &relative) const;

    // Camera: an orbit of `distance` around the centre; angles in radians.
    void setCamera(float centerX, float centerY, float centerZ, float yaw, float pitch, float distance);
    void applyCamera();
    void takeSnapshot();

    // OpenGL set-up.
    bool setupOpenGL();
    unsigned loadShaderProgram(const QString &name);
    void loadEffectTextures();
    void markSceneLoaded();
    // The glow is drawn when bloom is on, the map editor is off and both shaders and
    // off-screen buffers exist.
    bool glowActive() const;
    // Directs drawing into the 1024 glow buffer (true) or back to the window (false).
    void bindGlowScene();
    void composeGlow(float gap);
    // The window's framebuffer (Qt renders the widget through its own).
    void bindWindowTarget();
    // The shader switch of the configuration menu.
    bool shaderSwitchOn() const;

    // The scene's queues, refilled by the last game tick of every frame.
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
    // Lets the map reach the model table and the textures it owns here.
    void attachMap(GameMap &map);
    // The mist strength under the camera centre of the last frame.
    float mistStrength = 0.0f;

    // Model table.
    bool readModelList(bool namesOnly);
    // The model of a slot, or the substitute when the slot is empty or out of range.
    COvModel *model(int slot) const;

    bool startFullScreen = true;
    bool glInitialized = false;
    int viewWidth = 0;
    int viewHeight = 0;
    EngineLink &engine;
    KeyboardManager &keyboard;
    MouseManager &mouse;
    std::unique_ptr<InterfaceManager> interface;
    Widget *hoveredWidget = nullptr;
    std::array<COvModel *, kModelSlots> models{};
    COvModel *substituteModel = nullptr;
    FrameClock clock;
    int effectLevel = 4;
    float farPlane = 300.0f;
    float asteroidDensity = 5.0f;
    bool multisampling = true;
    CVec3 eye, center, up{0, 0, 1};
    float cameraYaw = 0.0f, cameraPitch = 0.0f, cameraDistance = 0.0f;
    float zoomInput = 0.0f, yawInput = 0.0f, pitchInput = 0.0f;
    bool sceneLoaded = false;
    std::vector<CVec3> starPoints;
    GLUquadric *skyQuadric = nullptr;

    bool shadersSupported = false;
    bool pixelBuffersSupported = false;
    std::array<unsigned, kShaderSlots> shaderPrograms{};
    unsigned gapProgram = 0;
    std::array<QOpenGLFramebufferObject *, kGlowBuffers> glowBuffers{};
    std::array<unsigned, kGlowBuffers> glowTextures{};
    // When the scene buffer is multisampled it is resolved into its texture after drawing.
    QOpenGLFramebufferObject *glowSceneTarget = nullptr;
    bool dynamicTextureBound = false;
    std::array<unsigned, kEffectTextures> effectTextures{};

    FrameQueue<RenderItem, 2048> renderQueue;
    FrameQueue<Marker, 2048> markerQueue;
    int viewport[4] = {0, 0, 0, 0};
    unsigned skyTexture = 0;
    QImage skyImage;
    int frameTimeDivisor = 7;
    float effectTime = 0.0f;
    CVec3 lastEye;
    // Drawing that later parts of the game own: graphic effects, the map editor's overlays
    // and the interface. Each runs at its place in the frame when set.
    std::function<void()> drawEffects;
    std::function<void()> drawEditorOverlays;
    std::function<void()> drawInterface;

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    struct SceneFlags {
        bool glow = false;
        bool shaders = false;
        bool asteroidOutlines = false;
        bool unitOutlines = false;
        bool paused = false;
        bool editing = false;
    };
    void drawScene();
    SceneFlags sceneFlags() const;
    bool queueItem(int model, bool mounted, int motion, int frame, float x, float y, float z,
                   const std::array<float, 12> &parameters);
    void drawSky();
    void placeLight(const GameMap *map);
    void lookUpMist(const GameMap *map, bool glow);
    void drawAsteroids(const GameMap &map, const SceneFlags &flags);
    void drawRenderQueue(const SceneFlags &flags);
    void drawDust(const GameMap *map);
    void drawMarkers(const GameMap *map);
    void drawSunSprites(const GameMap &map);
    void drawMistClouds(const GameMap &map);
    // The culling of asteroids and queued models: the point, or the point moved towards the
    // eye by `size`, inside the viewport; otherwise drawn only when the two lie on opposite
    // sides of the window.
    bool cullVisible(const CVec3 &point, float size) const;
    bool projectScene(const CVec3 &point, double *wx, double *wy, double *wz) const;
    void bindModelProgram(COvModel *model, unsigned *lastProgram, COvModel **lastModel, bool shaders);
    void setFogColour(const CVec3 &point);
    double sceneModelView[16] = {};
    double sceneProjection[16] = {};
    unsigned runtimeClock = 0;

    void setBaseState();
    void createGlowBuffers();
    void releaseGl();
    int timerId = 0;
};
