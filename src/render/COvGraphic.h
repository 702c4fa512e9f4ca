#pragma once

#include "engine/GameWindow.h"
#include "render/FrameClock.h"

#include <QOpenGLWidget>
#include <memory>

class EngineLink;
class InterfaceManager;
class KeyboardManager;
class MouseManager;
class Widget;

// The game's one window: owns the OpenGL context, runs the frame loop on a 1 ms timer and
// turns Qt's input events into the keyboard and mouse tables.
class COvGraphic : public QOpenGLWidget, public GameWindow {
public:
    COvGraphic(EngineLink &engine, KeyboardManager &keyboard, MouseManager &mouse, bool startFullScreen,
               QWidget *parent = nullptr);
    ~COvGraphic() override;

    // GameWindow
    void setEffectLevel(int level) override { effectLevel = level; }
    void setAsteroidDensity(float factor) override { asteroidDensity = factor; }
    void leaveFullScreen() override;
    void setMultisampling(bool enabled) override;
    void resetFrameClock() override;

    void logMessage(const QString &text);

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
    float farPlane = 300.0f;
    float asteroidDensity = 5.0f;
    bool multisampling = true;
    float zoomInput = 0.0f, yawInput = 0.0f, pitchInput = 0.0f;
    bool sceneLoaded = false;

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
    int timerId = 0;
};
