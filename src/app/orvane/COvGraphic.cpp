#include "render/COvGraphic.h"

#include "audio/SoundEngine.h"
#include "engine/EngineLink.h"
#include "render/COvModel.h"
#include "ui/InterfaceManager.h"
#include "ui/KeyboardManager.h"
#include "ui/MouseManager.h"
#include "world/GameWorld.h"

#include <GL/glu.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFramebufferObject>
#include <QSaveFile>
#include <QTime>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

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
    setMouseTracking(true);
    startFullScreen = fullScreen;
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(50, 50, 1074, 818);
    setWindowTitle(QStringLiteral("Orvane Systems"));
    interface = std::make_unique<InterfaceManager>(engine, mouse, keyboard);
    resetFrameClock();
    timerId = startTimer(1, Qt::PreciseTimer);

    // The background stars: z first, then y, then x, from the shared generator.
    starPoints.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        const int z = std::rand() % 100 - 50;
        const int y = std::rand() % 1600 - 800;
        const int x = std::rand() % 1600 - 800;
        starPoints.emplace_back(float(x), float(y), float(z));
    }
}

COvGraphic::~COvGraphic()
{
    if (timerId)
        killTimer(timerId);
    releaseGl();
}

void COvGraphic::releaseGl()
{
    if (!glInitialized)
        return;
    makeCurrent();
    for (COvModel *&m : models) {
        delete m;
        m = nullptr;
    }
    delete substituteModel;
    substituteModel = nullptr;
    for (auto *&buffer : glowBuffers) {
        delete buffer;
        buffer = nullptr;
    }
    delete glowSceneTarget;
    glowSceneTarget = nullptr;
    if (skyQuadric) {
        gluDeleteQuadric(skyQuadric);
        skyQuadric = nullptr;
    }
    doneCurrent();
}

void COvGraphic::logMessage(const QString &text)
{
    engine.logMessage(text);
}

QString COvGraphic::modPath(const QString &relative) const
{
    return QStringLiteral("./") + engine.modDirectoryName() + QStringLiteral("/") + relative;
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

void COvGraphic::setCamera(float cx, float cy, float cz, float yaw, float pitch, float distance)
{
    cameraYaw = yaw;
    cameraPitch = pitch;
    cameraDistance = distance;
    center.set(cx, cy, cz);
    const double cp = std::cos(double(pitch));
    eye = center.plus(CVec3(float(cp * std::cos(double(yaw))), float(cp * std::sin(double(yaw))),
                            float(std::sin(double(pitch))))
                          .scaled(distance));
    up.set(0, 0, 1);
}

void COvGraphic::applyCamera()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = height() > 0 ? double(width()) / double(height()) : 1.0;
    gluPerspective(40.0, aspect, 0.1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, up.x, up.y, up.z);
}

bool COvGraphic::shaderSwitchOn() const
{
    const GameWorld *world = const_cast<EngineLink &>(engine).world();
    if (!world || !world->configmenu)
        return shadersSupported;
    const Widget *w = world->configmenu->findWidget(QStringLiteral("shader"));
    return w && w->checked;
}

void COvGraphic::takeSnapshot()
{
    const QImage frame = grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QString dir = modPath(QStringLiteral("snapshot"));
    QDir().mkpath(dir);
    const QString path =
        dir + QStringLiteral("/") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"))
        + QStringLiteral(".png");
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && frame.save(&file, "PNG") && file.commit();
    if (saved)
        logMessage(QStringLiteral("<font color=purple>截屏成功!</font>"));
    else
        logMessage(QStringLiteral("<font color=red>截屏失败!</font>"));
}

void COvGraphic::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timerId) {
        QOpenGLWidget::timerEvent(event);
        return;
    }
    const QTime now = QTime::currentTime();
    if (clock.tick(now.second(), now.msec()))
        setWindowTitle(QString::asprintf("Orvane Systems - FPS:%u", clock.framesPerSecond()));
    engine.advance(clock.frameMilliseconds);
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
    const int previousX = mouse.x, previousY = mouse.y;
    const int nx = std::clamp(int(event->position().x()), 0, width());
    const int ny = std::clamp(int(event->position().y()), 0, height());
    mouse.setPosition(nx, ny);
    const GameWorld *world = engine.world();
    if (mouse.isDown(1) && !(world && world->editorActive) && width() > 0 && height() > 0) {
        yawInput += float(previousX - nx) / float(width()) * 3.1416f * 0.25f;
        pitchInput += float(ny - previousY) / float(height()) * 3.1416f * 0.125f;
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
    if (event->isAutoRepeat())
        return;
    keyboard.press(event->key());
    if (event->key() == Qt::Key_P)
        takeSnapshot();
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
    if (glInitialized)
        return;
    glInitialized = true;
    logMessage(QStringLiteral("<font color=lime>初始化OpenGL</font>"));

    setBaseState();
    zoomInput = yawInput = pitchInput = 0.0f;
    setCamera(0, 0, 0, 0.7854f, 0.7854f, 25.0f);
    setupOpenGL();
    readModelList(true);
    GameWorld *world = engine.world();
    if (world) {
        world->buildInterface();
        world->loadConfiguration();
    }
    if (SoundEngine *sound = engine.sound())
        sound->playMusic(QStringLiteral("menu.wav"), true);
}

void COvGraphic::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h);
    viewWidth = w;
    viewHeight = h;
    if (interface)
        interface->measured = false;
}

void COvGraphic::paintGL()
{
    if (multisampling)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    drawScene();
}
