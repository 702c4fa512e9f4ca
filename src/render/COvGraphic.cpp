/*
 * Runs the window's frame loop and collects its input. Each timer event ticks the clock, hands the
 * frame time to the engine and requests a repaint. The input handlers store what happened: buttons
 * and keys in the shared mouse and keyboard objects, camera drags and wheel steps as sums in
 * yawInput, pitchInput and zoomInput. Work that waits for the OpenGL context is done once, in the
 * first initializeGL.
 */
#include "render/COvGraphic.h"

#include "audio/SoundEngine.h"
#include "engine/EngineLink.h"
#include "ui/InterfaceManager.h"
#include "ui/KeyboardManager.h"
#include "ui/MouseManager.h"
#include "world/GameWorld.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTime>
#include <QWheelEvent>
#include <GL/gl.h>

#include <algorithm>

namespace {

// Back, forward and other extra buttons give -1, which the callers skip while still updating the
// position.
int buttonIndex(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 0;
    case Qt::MiddleButton: return 1;
    case Qt::RightButton: return 2;
    default: return -1;
    }
}

} // namespace

COvGraphic::COvGraphic(EngineLink &engine_, KeyboardManager &keyboard_, MouseManager &mouse_, bool fullScreen,
                       QWidget *parent)
    : QOpenGLWidget(parent), engine(engine_), keyboard(keyboard_), mouse(mouse_)
{
    logMessage(QStringLiteral("<font color=lime>初始化图像引擎</font>"));
    // Without tracking, Qt reports moves only while a button is held, and the pointer position
    // would go stale between clicks.
    setMouseTracking(true);
    startFullScreen = fullScreen;
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(50, 50, 1074, 818);
    setWindowTitle(QStringLiteral("Orvane Systems"));
    interface = std::make_unique<InterfaceManager>(engine, mouse, keyboard);
    resetFrameClock();
    timerId = startTimer(1, Qt::PreciseTimer);
}

COvGraphic::~COvGraphic()
{
    if (timerId)
        killTimer(timerId);
}

void COvGraphic::logMessage(const QString &text)
{
    engine.logMessage(text);
}

void COvGraphic::leaveFullScreen()
{
    if (isFullScreen())
        showNormal();
}

void COvGraphic::setMultisampling(bool enabled)
{
    multisampling = enabled;
}

void COvGraphic::resetFrameClock()
{
    const QTime now = QTime::currentTime();
    clock.reset(now.second(), now.msec());
}

void COvGraphic::timerEvent(QTimerEvent *event)
{
    // Timers other than the frame timer belong to the base class.
    if (event->timerId() != timerId) {
        QOpenGLWidget::timerEvent(event);
        return;
    }
    const QTime now = QTime::currentTime();
    if (clock.tick(now.second(), now.msec()))
        setWindowTitle(QString::asprintf("Orvane Systems - FPS:%u", clock.framesPerSecond()));
    engine.advance(clock.frameMilliseconds);
    // Only schedules a repaint; Qt merges pending requests, so several ticks may share one paint.
    update();
}

void COvGraphic::mousePressEvent(QMouseEvent *event)
{
    const int b = buttonIndex(event->button());
    if (b >= 0)
        mouse.press(b);
    mouse.setPosition(int(event->position().x()), int(event->position().y()));
}

void COvGraphic::mouseReleaseEvent(QMouseEvent *event)
{
    const int b = buttonIndex(event->button());
    if (b >= 0)
        mouse.release(b);
    mouse.setPosition(int(event->position().x()), int(event->position().y()));
}

void COvGraphic::mouseMoveEvent(QMouseEvent *event)
{
    // Read before setPosition overwrites them, as the drag is the difference between old and new.
    const int previousX = mouse.x, previousY = mouse.y;
    // While a button is held, Qt also reports positions outside the widget.
    const int nx = std::clamp(int(event->position().x()), 0, width());
    const int ny = std::clamp(int(event->position().y()), 0, height());
    mouse.setPosition(nx, ny);
    const GameWorld *world = engine.world();
    if (mouse.isDown(1) && !(world && world->editorActive) && width() > 0 && height() > 0) {
        // A drag across the full width turns by a quarter of pi, across the full height by an
        // eighth. At width 1000, moving 100 pixels left adds about 0.079 radians.
        yawInput += float(previousX - nx) / width() * 3.1416f * 0.25f;
        pitchInput += float(ny - previousY) / height() * 3.1416f * 0.125f;
    }
}

void COvGraphic::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        zoomInput += 0.75f;
    else
        zoomInput -= 0.75f;
}

void COvGraphic::keyPressEvent(QKeyEvent *event)
{
    // A held key repeats as release and press pairs; dropping them keeps it down until it is
    // really let go.
    if (event->isAutoRepeat())
        return;
    keyboard.press(event->key());
}

void COvGraphic::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    keyboard.release(event->key());
}

void COvGraphic::closeEvent(QCloseEvent *event)
{
    event->accept();
    QApplication::quit();
}

void COvGraphic::initializeGL()
{
    if (startFullScreen) {
        if (!isFullScreen())
            showFullScreen();
        logMessage(QStringLiteral("<font color=white>全屏显示</font>"));
    } else {
        logMessage(QStringLiteral("<font color=white>窗口显示</font>"));
    }
    // Qt calls initializeGL again whenever the context is recreated, and the interface,
    // configuration and music must not start twice.
    if (glInitialized)
        return;
    glInitialized = true;
    logMessage(QStringLiteral("<font color=lime>初始化OpenGL</font>"));

    if (GameWorld *world = engine.world()) {
        world->buildInterface();
        world->loadConfiguration();
    }
    if (SoundEngine *sound = engine.sound())
        sound->playMusic(QStringLiteral("menu.wav"), true);
}

void COvGraphic::resizeGL(int w, int h)
{
    viewWidth = w;
    viewHeight = h;
    if (interface)
        interface->measured = false;
}

void COvGraphic::paintGL()
{
    // Depth is cleared along with colour, or the last frame's depths would hide new geometry.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
