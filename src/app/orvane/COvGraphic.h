#pragma once

// GLEW must come before any other OpenGL header, Qt's included.
#include <GL/glew.h>

#include "app/orvane/FrameClock.h"
#include "render/Camera.h"
#include "render/RenderHost.h"
#include "render/scene/EditorOverlays.h"
#include "world/GameWindow.h"

#include <QOpenGLWidget>

#include <array>
#include <memory>

class COvModel;
class EffectRenderer;
class EffectTable;
class EngineLink;
class GameMap;
class GameRenderer;
class InterfaceManager;
class InterfaceRenderer;
class KeyboardManager;
class MouseManager;
class SceneRenderer;
class Widget;

// The game's one window: owns the OpenGL context, runs the frame loop on a 1 ms timer,
// turns Qt's input events into the keyboard and mouse tables and the camera inputs, and
// owns the renderers (the GL base with the model table, the scene and the interface), the
// camera and the interface.
class COvGraphic : public QOpenGLWidget, public GameWindow, public RenderHost {
public:
    COvGraphic(EngineLink &engine, KeyboardManager &keyboard, MouseManager &mouse, bool startFullScreen,
               QWidget *parent = nullptr);
    ~COvGraphic() override;

    // GameWindow
    void setEffectLevel(int level) override;
    void setAsteroidDensity(float factor) override;
    void leaveFullScreen() override;
    void enterFullScreen() override;
    void setMultisampling(bool enabled) override;
    void resetFrameClock() override;
    bool shaderSupport() const override;
    Random &presentationRandom() override;

    // RenderHost
    void logMessage(const QString &text) override;
    QString modPath(const QString &relative) const override;
    QString modDirectoryName() const override;
    void makeContextCurrent() override { makeCurrent(); }
    unsigned windowFramebuffer() const override { return defaultFramebufferObject(); }
    int windowWidth() const override { return width(); }
    int windowHeight() const override { return height(); }
    int framebufferWidth() const override { return int(width() * devicePixelRatio()); }
    int framebufferHeight() const override { return int(height() * devicePixelRatio()); }

    // Camera: an orbit of `distance` around the centre; angles in radians.
    void setCamera(float centerX, float centerY, float centerZ, float yaw, float pitch, float distance);
    void applyCamera();
    void takeSnapshot();

    // Model table: names only at start-up, the full load for the first battle.
    bool readModelList(bool namesOnly);
    // The model of a slot, or the substitute when the slot is empty or out of range.
    COvModel *model(int slot) const;
    void loadEffectTextures() override;
    bool loadModels() override;
    void loadMapPictures(GameMap &map) override;
    void releaseTexture(unsigned texture) override;
    QString modelName(int slot) const override;
    void markSceneLoaded();
    void setSceneLoaded(bool loaded) override;
    void placeCamera(float centerX, float centerY, float centerZ, float yaw, float pitch, float distance) override
    {
        setCamera(centerX, centerY, centerZ, yaw, pitch, distance);
    }
    // Paints and shows a frame inside the current call.
    void redrawNow() override;
    int modelFrameCount(int model, int motion) const override;
    bool queueModel(int model, int motion, int frame, float x, float y, float z, float rotZ, float rotX, float rotY,
                    float scale) override;
    bool queueMountedModel(int model, int motion, int frame, float x, float y, float z,
                           const std::array<float, 12> &parameters) override;
    bool queueMarker(float x, float y, float z, float size, int relation, int kind, bool flag, int unit) override;
    bool sceneMatrices(CameraMatrices &out) const override;
    void takeCameraInput(float *zoom, float *yaw, float *pitch) override;
    float modelRadius(int model) const override;
    void windowSize(int *width, int *height) const override
    {
        *width = this->width();
        *height = this->height();
    }
    void moveCursor(int x, int y) override;
    EffectTable *effectTable() override { return effects.get(); }
    const std::vector<ModelMarkerPoint> *markerPoints(int model, int motion, int frame) const override;
    int modelExplosionEffect(int model) const override;
    // Lets the map release the textures it owns here.
    void attachMap(GameMap &map);
    // The player's shader switch; the renderer's own support before the menu exists.
    bool shaderSwitchOn() const;
    // The window's framebuffer (Qt renders the widget through its own).
    void bindWindowTarget();

    bool startFullScreen = true;
    bool glInitialized = false;
    int viewWidth = 0;
    int viewHeight = 0;
    EngineLink &engine;
    KeyboardManager &keyboard;
    MouseManager &mouse;
    std::unique_ptr<InterfaceManager> interface;
    Widget *hoveredWidget = nullptr;
    FrameClock clock;
    int effectLevel = 4;
    bool multisampling = true;
    Camera camera;
    float zoomInput = 0.0f, yawInput = 0.0f, pitchInput = 0.0f;
    std::unique_ptr<GameRenderer> renderer;
    std::unique_ptr<SceneRenderer> scene;
    // The 10 000 graphic effects and their drawing (step 17 of the scene).
    std::unique_ptr<EffectTable> effects;
    std::unique_ptr<EffectRenderer> effectRenderer;
    // Draws the interface and owns its fonts; made by the first OpenGL initialisation.
    std::unique_ptr<InterfaceRenderer> interfaceRenderer;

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
    void releaseGl();
    void readStartScreenAhead();
    // Step 17 of the scene: the effects' frame pass and their quads.
    void drawEffects();
    // Step 10 in map editing, and the way-point numbers it leaves, written over the frame.
    void drawMapEditing();
    void writeOverlayLabels();
    std::vector<EditorOverlayLabel> overlayLabels;
    int timerId = 0;
    unsigned framesPainted = 0;
};
