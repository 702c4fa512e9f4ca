/*
 * Each timer event ticks the clock, advances the engine and asks for a paint; paintGL then gathers
 * the world's state into a SceneState and has the scene draw it. The scene calls back through the
 * function hooks set here for the effects, the map-editing marks, the interface and the unit data.
 * Input events fill the key and mouse tables and add up camera movement until takeCameraInput
 * fetches it. The objects are made in the constructor, the OpenGL set-up waits for initializeGL,
 * and releaseGl takes the renderers down in order of dependency.
 */
#include "app/orvane/COvGraphic.h"

#include "app/orvane/BattleOverlays.h"
#include "app/orvane/EngineLink.h"
#include "app/orvane/UnitPicture.h"
#include "audio/SoundEngine.h"
#include "common/ModPaths.h"
#include "data/AttributeRepository.h"
#include "fx/EffectTable.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/ScreenRay.h"
#include "render/COvModel.h"
#include "render/GameRenderer.h"
#include "render/TextureLoader.h"
#include "render/effects/EffectRenderer.h"
#include "render/scene/SceneRenderer.h"
#include "render/ui/InterfaceRenderer.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/MenuBackground.h"
#include "world/map/GameMap.h"
#include "world/mapedit/MapEditPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QSaveFile>
#include <QTime>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Gives the index used in the mouse table, or -1 for other buttons, which the press and release
// handlers then leave out. Index 1, the middle button, is the one mouseMoveEvent reads to turn the
// camera.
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
    // The order matters: the scene refers to the renderer and the camera, the effect table draws
    // from the renderer's generator, and the effect renderer refers to both the table and the
    // renderer's textures.
    interface = std::make_unique<InterfaceManager>(engine, mouse, keyboard);
    renderer = std::make_unique<GameRenderer>(*this, unsigned(QDateTime::currentMSecsSinceEpoch()));
    scene = std::make_unique<SceneRenderer>(*this, *renderer, camera);
    // Effects draw from the renderer's generator, never from the battle's.
    effects = std::make_unique<EffectTable>(renderer->random);
    effects->effectLevel = effectLevel;
    effectRenderer = std::make_unique<EffectRenderer>(*effects, renderer->effectTextures);
    scene->drawEffects = [this] { drawEffects(); };
    scene->drawEditorOverlays = [this] { drawMapEditing(); };
    resetFrameClock();
    timerId = startTimer(1, Qt::PreciseTimer);
    readStartScreenAhead();
}

// The pictures prepared here are used during initializeGL and the first frame. paintGL drops what
// is left after that frame, and the destructor drops them if no frame was ever painted.
void COvGraphic::readStartScreenAhead()
{
    // The start screen's pictures are read while the window and its context are made, which
    // takes longer. The background is the one the interface tables will draw: the generator
    // is copied so that their own draw stays the same. A guess that turns out wrong costs
    // only the reading; the tables' loader reads what they name.
    Random ahead = renderer->random;
    const QString background = pickMenuBackground(modPath(QStringLiteral("interface/background")), ahead);
    QStringList paths{modPath(QStringLiteral("interface/copyright.png"))};
    if (!background.isEmpty())
        paths.append(modPath(QStringLiteral("interface/background/") + background));
    prepareInBackground(paths);
}

COvGraphic::~COvGraphic()
{
    if (timerId)
        killTimer(timerId);
    // The renderers are released here and not left to the members' own destruction, which would
    // run without the context being current.
    dropPreparedPictures();
    releaseGl();
}

void COvGraphic::releaseGl()
{
    // The renderers own textures, lists and buffers of this context: they go while it is
    // current.
    if (glInitialized)
        makeCurrent();
    // Users go before what they use: the interface renderer refers to the model table inside the
    // renderer, the effect renderer to the effects and the renderer's textures, and the scene to
    // the renderer.
    interfaceRenderer.reset();
    effectRenderer.reset();
    effects.reset();
    scene.reset();
    renderer.reset();
    if (glInitialized)
        doneCurrent();
}

void COvGraphic::logMessage(const QString &text)
{
    engine.logMessage(text);
}

QString COvGraphic::modPath(const QString &relative) const
{
    return modFilePath(engine.modDirectoryName(), relative);
}

QString COvGraphic::modDirectoryName() const
{
    return engine.modDirectoryName();
}

// The level is also kept in the window, because the constructor copies it into the effect table
// when it makes one.
void COvGraphic::setEffectLevel(int level)
{
    effectLevel = level;
    if (effects)
        effects->effectLevel = level;
}

const std::vector<ModelMarkerPoint> *COvGraphic::markerPoints(int slot, int motion, int frame) const
{
    const COvModel *m = model(slot);
    return m ? &m->markerPoints(motion, frame) : nullptr;
}

// Gives -1 for no effect. Negative slots are turned away before model() is asked, because it would
// answer them with the substitute model, whose effect would then be reported.
int COvGraphic::modelExplosionEffect(int slot) const
{
    const COvModel *m = slot >= 0 ? model(slot) : nullptr;
    return m ? m->explosionEffect : -1;
}

// Called by the scene while it draws, since the effects need that scene's matrices; when it has
// none yet, nothing is drawn. Without a world the effects count as not paused.
void COvGraphic::drawEffects()
{
    EffectView view;
    view.effectTime = scene->effectTime;
    const GameWorld *world = engine.world();
    view.paused = world && world->state == GameWorld::Paused;
    view.eye = camera.eye;
    view.center = camera.center;
    view.up = camera.up;
    if (!scene->lastMatrices(view.modelView, view.projection))
        return;
    std::copy(scene->viewport, scene->viewport + 4, view.viewport);
    effectRenderer->draw(view);
}

// Draws the editor's marks during the scene but only collects the texts in overlayLabels.
// writeOverlayLabels paints them once the scene is finished, so that QPainter does not change
// OpenGL state in the middle of it.
void COvGraphic::drawMapEditing()
{
    const GameWorld *world = engine.world();
    if (!world || !world->map)
        return;
    EditorOverlayState state;
    state.map = world->map.get();
    state.editor = &world->mapEditor;
    state.paused = world->state == GameWorld::Paused;
    // -1 means that no model is chosen. The radius is asked for only with a real choice, as a slot
    // of -1 would give the substitute's size.
    state.chosenModel = world->mapPanel ? world->mapPanel->chosenModel() : -1;
    if (state.chosenModel >= 0)
        state.chosenModelSize = modelRadius(state.chosenModel);
    drawEditorOverlays(*scene, camera, state, overlayLabels);
}

void COvGraphic::writeOverlayLabels()
{
    if (overlayLabels.empty())
        return;
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Tahoma"), 16));
    // Label positions are in framebuffer pixels while QPainter counts in window units: with a
    // ratio of 2, a label at x = 300 is written at 150. A ratio of zero or less is taken as 1.
    const qreal ratio = devicePixelRatio() > 0 ? devicePixelRatio() : 1.0;
    for (const EditorOverlayLabel &label : overlayLabels)
        painter.drawText(QPointF(label.x / ratio, label.y / ratio), label.text);
    overlayLabels.clear();
}

void COvGraphic::setAsteroidDensity(float factor)
{
    scene->asteroidDensity = factor;
}

bool COvGraphic::shaderSupport() const
{
    return renderer->shaders.shadersSupported;
}

Random &COvGraphic::presentationRandom()
{
    return renderer->random;
}

void COvGraphic::leaveFullScreen()
{
    if (isFullScreen())
        showNormal();
}

void COvGraphic::enterFullScreen()
{
    if (!isFullScreen())
        showFullScreen();
}

// Once the world's settings are resolved, paintGL replaces this value with the menu's choice on
// every frame, so a value set here lasts only until then.
void COvGraphic::setMultisampling(bool enabled)
{
    multisampling = enabled;
}

// The clock is fed the second of the minute and the millisecond, the same pair that timerEvent
// passes to it, and not a running time.
void COvGraphic::resetFrameClock()
{
    const QTime now = QTime::currentTime();
    clock.reset(now.second(), now.msec());
}

void COvGraphic::setCamera(float cx, float cy, float cz, float yaw, float pitch, float distance)
{
    camera.set(cx, cy, cz, yaw, pitch, distance);
}

// Passes on the window's width divided by its height: 1074 by 818 gives about 1.31. A window
// without height gives 1, which avoids a division by zero.
void COvGraphic::applyCamera()
{
    camera.apply(height() > 0 ? double(width()) / double(height()) : 1.0);
}

bool COvGraphic::shaderSwitchOn() const
{
    const GameWorld *world = engine.world();
    if (!world || !world->settings.resolved())
        return renderer->shaders.shadersSupported;
    return world->settings.shader();
}

bool COvGraphic::readModelList(bool namesOnly)
{
    return renderer->modelTable.readModelList(namesOnly, shaderSwitchOn());
}

COvModel *COvGraphic::model(int slot) const
{
    return renderer->modelTable.model(slot);
}

bool COvGraphic::loadModels()
{
    // The world asks from inside a tick, outside the paint that makes the context current.
    makeCurrent();
    return readModelList(false);
}

void COvGraphic::loadEffectTextures()
{
    makeCurrent();
    renderer->loadEffectTextures();
}

void COvGraphic::loadMapPictures(GameMap &map)
{
    makeCurrent();
    scene->loadMapPictures(map);
}

// Texture 0 means no texture, and before initializeGL there is nothing to delete. The name comes
// by value, so the caller must clear its own copy.
void COvGraphic::releaseTexture(unsigned texture)
{
    if (!glInitialized || !texture)
        return;
    makeCurrent();
    glDeleteTextures(1, &texture);
}

// Empty for a slot that is out of range or holds no model; unlike model(), it never answers with
// the substitute.
QString COvGraphic::modelName(int slot) const
{
    if (slot < 0 || slot >= ModelTable::kModelSlots || !renderer->modelTable.models[size_t(slot)])
        return QString();
    // The table names a model by its file under the mod: the file name is what a person knows.
    const QString &path = renderer->modelTable.models[size_t(slot)]->name;
    // "models/a/b.x" gives "b.x". A name without a slash is returned whole, because lastIndexOf
    // then gives -1 and the cut starts at 0.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void COvGraphic::markSceneLoaded()
{
    scene->markSceneLoaded();
}

// Unloading also empties both queues, so that models and markers queued for the old scene are not
// drawn in the next one.
void COvGraphic::setSceneLoaded(bool loaded)
{
    if (loaded) {
        markSceneLoaded();
    } else {
        scene->sceneLoaded = false;
        scene->renderQueue.clear();
        scene->markerQueue.clear();
    }
}

void COvGraphic::redrawNow()
{
    // The loading sequence runs inside one event; a frame drawn and shown at once is the
    // only way its panel is seen to move. Qt may put a repaint off (a frame still on its way
    // to the screen); the window's own update request is then delivered at once, and nothing
    // else of the event queue (no timer, so no tick inside the loading).
    const unsigned before = framesPainted;
    repaint();
    // paintGL raises framesPainted at its start, so an unchanged count shows that repaint() drew
    // nothing.
    if (framesPainted == before) {
        update();
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    }
}

// The result is at least 1, even for a model without frames in this motion, so callers may divide
// by it.
int COvGraphic::modelFrameCount(int slot, int motion) const
{
    const COvModel *m = model(slot);
    return m ? std::max(1, m->frameCount(motion)) : 1;
}

bool COvGraphic::queueModel(int slot, int motion, int frame, float x, float y, float z, float rotZ, float rotX,
                            float rotY, float scale)
{
    return scene->queueModel(slot, motion, frame, x, y, z, rotZ, rotX, rotY, scale);
}

bool COvGraphic::queueMountedModel(int slot, int motion, int frame, float x, float y, float z,
                                   const std::array<float, 12> &parameters)
{
    return scene->queueMountedModel(slot, motion, frame, x, y, z, parameters);
}

bool COvGraphic::queueMarker(float x, float y, float z, float size, int relation, int kind, bool flag, int unit)
{
    return scene->queueMarker(x, y, z, size, relation, kind, flag, unit);
}

// Hands over the movement gathered since the last call and clears it, so each event counts once.
// Several events between two calls add up; a second caller in the same tick would get zeros.
void COvGraphic::takeCameraInput(float *zoom, float *yaw, float *pitch)
{
    *zoom = zoomInput;
    *yaw = yawInput;
    *pitch = pitchInput;
    zoomInput = yawInput = pitchInput = 0.0f;
}

bool COvGraphic::sceneMatrices(CameraMatrices &out) const
{
    // The glow draws into a square buffer of its own size: the window's viewport is the
    // one the mouse lives in, with the same projection.
    if (!scene || width() <= 0 || height() <= 0 || !scene->lastMatrices(out.modelView, out.projection))
        return false;
    // This uses the window's own units, not framebuffer pixels, to match Qt's mouse positions: a
    // window 1074 wide gives 1074 here even when its framebuffer is 2148 wide.
    out.viewport[0] = out.viewport[1] = 0;
    out.viewport[2] = width();
    out.viewport[3] = height();
    return true;
}

// The position is relative to this window, as the mouse table's are, while QCursor works in screen
// coordinates.
void COvGraphic::moveCursor(int x, int y)
{
    QCursor::setPos(mapToGlobal(QPoint(x, y)));
}

float COvGraphic::modelRadius(int slot) const
{
    const COvModel *m = model(slot);
    return m ? m->sizeHint : 0.0f;
}

// The hook is stored in the map whose reference it captures, so that reference lasts as long as
// the hook does. Before OpenGL is set up there are no pictures to release.
void COvGraphic::attachMap(GameMap &map)
{
    map.hooks.releaseTextures = [this, &map] {
        if (glInitialized)
            scene->releaseMapPictures(map);
    };
}

void COvGraphic::bindWindowTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void COvGraphic::takeSnapshot()
{
    // The grab draws a frame of its own after the last one emptied the queues: the battle's
    // units go into it as the tick puts them.
    if (GameWorld *world = engine.world(); world && world->state == GameWorld::Running)
        world->queueUnits(true);
    // grabFramebuffer runs paintGL once more and reads the result back. RGB32 drops the alpha
    // channel, which would otherwise leave parts of the saved picture see-through.
    const QImage frame = grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    // An installed mod stays as it was shipped: its snapshots go to the player's copy.
    const QString path = ModPaths(engine.modDirectoryName())
                             .writable(QStringLiteral("snapshot/")
                                       + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"))
                                       + QStringLiteral(".png"));
    // QSaveFile writes to a temporary file, and commit() puts it in place only when opening and
    // encoding have both succeeded, so a failure leaves no half-written picture. The name is exact
    // to the second: a second snapshot within the same second replaces the first.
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
    // tick() comes before advance(), which is given the frame time it has just worked out. The
    // title is rewritten only when tick() returns true.
    if (clock.tick(now.second(), now.msec()))
        setWindowTitle(QString::asprintf("Orvane Systems - FPS:%u", clock.framesPerSecond()));
    engine.advance(clock.frameMilliseconds);
    // update() only asks for a paint; Qt merges requests that come before the next one, so the
    // engine may advance several times for one frame drawn.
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
    // While a button is held Qt also reports moves outside the window, with negative or too large
    // positions; these are held at the edges.
    const int nx = std::clamp(int(event->position().x()), 0, width());
    const int ny = std::clamp(int(event->position().y()), 0, height());
    mouse.setPosition(nx, ny);
    const GameWorld *world = engine.world();
    // Dragging with the middle button turns the camera, except in the map editor. The full width
    // is worth a quarter of pi and the full height an eighth: in a window 1074 wide, 100 pixels to
    // the left add about 0.073 radians of yaw. Moving down adds pitch. The size checks prevent a
    // division by zero.
    if (mouse.isDown(1) && !(world && world->editorActive) && width() > 0 && height() > 0) {
        yawInput += float(previousX - nx) / float(width()) * 3.1416f * 0.25f;
        pitchInput += float(ny - previousY) / float(height()) * 3.1416f * 0.125f;
    }
}

// Only the direction of the turn is used, not its amount: two upward events before the next
// takeCameraInput give 1.5.
void COvGraphic::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        zoomInput += 0.75f;
    else
        zoomInput -= 0.75f;
}

// Qt repeats press and release events while a key is held. Both handlers skip the repeats, so the
// table sees one press and one release, and holding P takes a single snapshot.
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

// Quits outright, because the log console is a window of its own and Qt's automatic quit waits
// until the last window is closed.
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
    // The set-up below runs once, even if Qt calls this method again; the choice between full
    // screen and window above is applied on each call.
    if (glInitialized)
        return;
    glInitialized = true;
    logMessage(QStringLiteral("<font color=lime>初始化OpenGL</font>"));
    buildPreparedMipmaps();

    renderer->setBaseState();
    zoomInput = yawInput = pitchInput = 0.0f;
    // The camera starts 25 away from the origin, with yaw and pitch both at 45 degrees (0.7854
    // radians).
    setCamera(0, 0, 0, 0.7854f, 0.7854f, 25.0f);
    renderer->setupOpenGL();
    // Only the names are read here, to keep the start short; loadModels reads the models in full
    // later.
    readModelList(true);
    // The fonts come before the interface tables, which measure button captions with them.
    interfaceRenderer = std::make_unique<InterfaceRenderer>(*this, *interface, renderer->modelTable, camera);
    interfaceRenderer->hideSystemCursor = [this] { setCursor(Qt::BlankCursor); };
    // This hook and those below ask the engine for the world each time they run and do not keep a
    // pointer, so without a world they simply draw nothing or report nothing.
    interfaceRenderer->drawUnit = [this](const Widget &button, float size) {
        if (const GameWorld *world = engine.world())
            drawUnitPicture(*world, renderer->modelTable, button, size);
    };
    interfaceRenderer->currentMap = [this]() -> const GameMap * {
        const GameWorld *world = engine.world();
        return world ? world->map.get() : nullptr;
    };
    interfaceRenderer->drawMinimapUnits = [this](const Widget &) {
        const GameWorld *world = engine.world();
        // Units appear on the minimap only during a battle, running or paused; in other states the
        // map may exist without them.
        if (world && world->map && (world->state == GameWorld::Running || world->state == GameWorld::Paused))
            ::drawMinimapUnits(*world, *world->map);
    };
    scene->markerUnit = [this](int unit, MarkerUnit &out) {
        const GameWorld *world = engine.world();
        return world && markerUnitOf(*world, unit, out);
    };
    scene->playerPosition = [this](CVec3 &out) {
        const GameWorld *world = engine.world();
        return world && playerPositionOf(*world, out);
    };
    GameWorld *world = engine.world();
    if (world) {
        // Bullet and skill icons are read with the definitions, at the first battle start.
        world->repository.iconLoader = [this](const QString &path) {
            makeCurrent();
            unsigned texture = 0;
            // A picture that cannot be loaded gives 0, which stands for no texture.
            return loadTexture(path, &texture) ? texture : 0u;
        };
        world->buildInterface();
        world->loadConfiguration();
        world->fillMapList();
    }
    scene->attachInterface(*interface);
    // The scene calls this from inside drawScene, so the interface renderer has to exist before
    // the first frame is painted.
    scene->drawInterface = [this] { interfaceRenderer->draw(); };
    if (SoundEngine *sound = engine.sound())
        sound->playMusic(QStringLiteral("menu.wav"), true);
}

void COvGraphic::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h);
    viewWidth = w;
    viewHeight = h;
    // The interface was measured for the old window size, so it is marked for measuring again.
    if (interface)
        interface->measured = false;
}

void COvGraphic::paintGL()
{
    // Every painted frame is counted, including those of redrawNow and of a snapshot; redrawNow
    // and the clean-up at the end of this method depend on the count.
    ++framesPainted;
    // The menu's switch acts at once on a multisampled surface.
    if (const GameWorld *world = engine.world(); world && world->settings.resolved())
        multisampling = world->settings.antialias();
    if (multisampling)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    // The state is built anew for each frame. Without a world, as can happen before a game exists,
    // the map and settings keep their defaults.
    SceneState state;
    if (const GameWorld *world = engine.world()) {
        state.map = world->map.get();
        state.settings = &world->settings;
        state.editing = world->editorActive;
        state.paused = world->state == GameWorld::Paused;
        state.slowMotion = world->battle.slowMotion;
    }
    state.frameMilliseconds = clock.frameMilliseconds;
    // Second 12 and millisecond 345 give 12345.
    state.clockMilliseconds = unsigned(clock.lastSecond * 1000 + clock.lastMillisecond);
    // Emptied before the scene, because drawMapEditing fills the list during drawScene and
    // writeOverlayLabels reads it right after.
    overlayLabels.clear();
    scene->drawScene(state);
    writeOverlayLabels();
    // What the first frame did not take is read again when it is needed.
    if (framesPainted == 1)
        dropPreparedPictures();
}
