// One frame of the scene: sky, fog, light, asteroids, queued models, dust, markers, sun
// sprites, mist clouds, the glow and the interface, in that order.
#include "render/scene/SceneRenderer.h"

#include "math/Angles.h"
#include "render/COvModel.h"
#include "render/Camera.h"
#include "render/GameRenderer.h"
#include "render/RenderHost.h"
#include "render/TextureLoader.h"
#include "render/scene/SkySampling.h"
#include "ui/InterfaceManager.h"
#include "world/Settings.h"
#include "world/map/GameMap.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The colour each frame starts with. Passes that give objects their own fog colour through
// setFogColour put this one back when they finish.
const GLfloat kDefaultFog[4] = {0.1f, 0.0f, 0.5f, 1.0f};

// A textured quad around `centre` spanned by the half-axes r and u.
void drawBillboard(const CVec3 &centre, const CVec3 &r, const CVec3 &u)
{
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glBegin(GL_QUADS);
    for (const auto &c : corners) {
        // Maps the corner signs −1 and 1 to texture coordinates 0 and 1, so the picture covers the
        // quad exactly once.
        glTexCoord2f((c[0] + 1) / 2, (c[1] + 1) / 2);
        glVertex3f(centre.x + c[0] * r.x + c[1] * u.x, centre.y + c[0] * r.y + c[1] * u.y,
                   centre.z + c[0] * r.z + c[1] * u.z);
    }
    glEnd();
}

// A unit vector: yaw turns from +x towards +y and pitch lifts towards +z. Yaw 90 with pitch 0
// gives (0, 1, 0), and pitch 90 points straight up.
CVec3 direction(float yawDegrees, float pitchDegrees)
{
    const double y = degreesToRadians(yawDegrees), p = degreesToRadians(pitchDegrees);
    return {float(std::cos(p) * std::cos(y)), float(std::cos(p) * std::sin(y)), float(std::sin(p))};
}

} // namespace

// The quadric starts out null and is created in markSceneLoaded, once a context is current.
SceneRenderer::SceneRenderer(RenderHost &host_, GameRenderer &renderer_, Camera &camera_)
    : skyQuadric(nullptr, gluDeleteQuadric), host(host_), renderer(renderer_), camera(camera_)
{
    // The background stars: z first, then y, then x.
    Random &random = renderer.random;
    starPoints.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        // Three separate statements fix the order of the draws; as arguments of one call they
        // could be evaluated in any order. The generator is the renderer's, so these 6000 draws
        // also move it on for its other users.
        const int z = random.below(100) - 50;
        const int y = random.below(1600) - 800;
        const int x = random.below(1600) - 800;
        starPoints.emplace_back(float(x), float(y), float(z));
    }
}

// Unlike releaseMapPictures, this does not make the host's context current, so the right one must
// already be current. The quadric goes by its own deleter.
SceneRenderer::~SceneRenderer()
{
    if (skyTexture)
        glDeleteTextures(1, &skyTexture);
}

// Fills the first four parameters; the remaining eight become zero.
bool SceneRenderer::queueModel(int model, int motion, int frame, float x, float y, float z, float rotZ, float rotX,
                               float rotY, float scale)
{
    return queueItem(model, false, motion, frame, x, y, z, {rotZ, rotX, rotY, scale});
}

bool SceneRenderer::queueMountedModel(int model, int motion, int frame, float x, float y, float z,
                                      const std::array<float, 12> &parameters)
{
    return queueItem(model, true, motion, frame, x, y, z, parameters);
}

// Returns false for a negative model number or a full queue, and the item is then not drawn this
// frame. Whether the model exists is only found out in drawRenderQueue.
bool SceneRenderer::queueItem(int model, bool mounted, int motion, int frame, float x, float y, float z,
                              const std::array<float, 12> &parameters)
{
    if (model < 0)
        return false;
    RenderItem *item = renderQueue.append();
    if (!item)
        return false;
    *item = RenderItem{model, mounted, motion, frame, x, y, z, parameters, false};
    return true;
}

// Returns false when the queue is full; the markers already in it are kept.
bool SceneRenderer::queueMarker(float x, float y, float z, float size, int relation, int kind, bool flag, int unit)
{
    Marker *marker = markerQueue.append();
    if (!marker)
        return false;
    *marker = Marker{size, x, y, z, relation, kind, flag, unit};
    return true;
}

// The sky is replaced on every call, while halos and mist types that already have a texture keep
// it, so a second call does not leak theirs. Their texture names are stored in the map itself, so
// the same map must be given to releaseMapPictures.
void SceneRenderer::loadMapPictures(GameMap &map)
{
    host.makeContextCurrent();
    if (skyTexture)
        glDeleteTextures(1, &skyTexture);
    // Cleared first, so that a map without a sky picture does not keep the name of a deleted
    // texture.
    skyTexture = 0;
    // A copy in main memory, from which setFogColour picks the sky's colour without reading
    // anything back from the graphics card.
    skyImage = map.skyPicture.convertToFormat(QImage::Format_RGB32);
    if (!map.skyPicture.isNull())
        skyTexture = createTexture(map.skyPicture);
    for (Halo &halo : map.halos)
        if (!halo.texture && !halo.picture.isNull())
            halo.texture = createTexture(halo.picture);
    for (MistType &mist : map.mistTypes)
        if (!mist.texture && !mist.picture.isNull())
            mist.texture = createTexture(mist.picture);
}

// Undoes loadMapPictures. Setting the names to zero prevents a second deletion and lets the same
// map be loaded again.
void SceneRenderer::releaseMapPictures(GameMap &map)
{
    host.makeContextCurrent();
    if (skyTexture)
        glDeleteTextures(1, &skyTexture);
    skyTexture = 0;
    skyImage = QImage();
    for (Halo &halo : map.halos)
        if (halo.texture) {
            glDeleteTextures(1, &halo.texture);
            halo.texture = 0;
        }
    for (MistType &mist : map.mistTypes)
        if (mist.texture) {
            glDeleteTextures(1, &mist.texture);
            mist.texture = 0;
        }
}

// From here on drawScene also draws the sky, the fog and the dust; before this call it leaves them
// out.
void SceneRenderer::markSceneLoaded()
{
    host.makeContextCurrent();
    // Created once and kept for later scenes.
    if (!skyQuadric) {
        skyQuadric.reset(gluNewQuadric());
        gluQuadricDrawStyle(skyQuadric.get(), GLU_FILL);
        gluQuadricTexture(skyQuadric.get(), GL_TRUE);
        // The camera sits at the centre of the sphere, so the normals have to point inwards.
        gluQuadricOrientation(skyQuadric.get(), GLU_INSIDE);
        gluQuadricNormals(skyQuadric.get(), GLU_SMOOTH);
    }
    sceneLoaded = true;
    host.logMessage(QStringLiteral("<font color=white>载入场景完毕</font>"));
}

// The panel is looked up once and its pointer kept, so the interface and that panel must outlive
// their use in lookUpMist. If it is not found, the mist overlay is skipped.
void SceneRenderer::attachInterface(InterfaceManager &ui_)
{
    ui = &ui_;
    gapmask = ui->findPanel(QStringLiteral("gapmask"));
}

// Looks at the queue counts, so it has to run before the frame empties them; drawScene does this
// by working out its flags first.
bool SceneRenderer::glowActive(const SceneState &state) const
{
    // The glow of an empty scene (nothing loaded, nothing queued: the menus) adds black to
    // black, so such a frame skips its passes and shows the same picture.
    const bool empty = !sceneLoaded && renderQueue.count == 0 && markerQueue.count == 0;
    return !empty && renderer.glowAvailable() && !state.editing && state.settings && state.settings->bloom();
}

double SceneRenderer::aspect() const
{
    // A window of height zero would otherwise divide by zero.
    return host.windowHeight() > 0 ? double(host.windowWidth()) / double(host.windowHeight()) : 1.0;
}

// Gathers the switches once, so that all passes of a frame agree on them. Map editing turns off
// the glow, the shaders and both kinds of outline, but leaves the mist as set.
SceneRenderer::SceneFlags SceneRenderer::sceneFlags(const SceneState &state) const
{
    // Without the configuration menu every switch is off.
    const Settings *settings = state.settings && state.settings->resolved() ? state.settings : nullptr;
    SceneFlags flags;
    flags.editing = state.editing;
    flags.glow = glowActive(state);
    flags.shaders = settings && settings->shader() && !flags.editing && renderer.shaders.shadersSupported;
    flags.asteroidOutlines = settings && settings->modelFrame() && !flags.editing;
    flags.unitOutlines = settings && settings->unitFrame() && !flags.editing;
    flags.paused = state.paused;
    flags.mist = settings && settings->mist();
    return flags;
}

// Returns false, leaving both arrays untouched, until drawScene has stored its first matrices.
// During the editor's overlays they are already those of the current frame.
bool SceneRenderer::lastMatrices(double modelView[16], double projection[16]) const
{
    if (!matricesKnown)
        return false;
    std::copy(sceneModelView, sceneModelView + 16, modelView);
    std::copy(sceneProjection, sceneProjection + 16, projection);
    return true;
}

// Uses the matrices stored by drawScene, not the ones current in OpenGL, so it still works while a
// pass has changed the matrix stack. Window y counts upwards.
bool SceneRenderer::projectScene(const CVec3 &point, double *wx, double *wy, double *wz) const
{
    return gluProject(point.x, point.y, point.z, sceneModelView, sceneProjection, viewport, wx, wy, wz) == GL_TRUE;
}

// An estimate from two points: the object's centre, and the same point moved by its size towards
// the eye. It is drawn if either falls inside the viewport, or if they lie on opposite sides of
// the middle.
bool SceneRenderer::cullVisible(const CVec3 &point, float size) const
{
    const auto inside = [&](double x, double y, double z) {
        return x > viewport[0] && x < viewport[0] + viewport[2] && y > viewport[1] && y < viewport[1] + viewport[3]
               && z < 1.0;
    };
    double px, py, pz;
    if (!projectScene(point, &px, &py, &pz))
        return false;
    if (inside(px, py, pz))
        return true;
    CVec3 towardsEye = camera.eye.minus(point);
    towardsEye.setLength(size);
    double qx, qy, qz;
    if (!projectScene(point.plus(towardsEye), &qx, &qy, &qz))
        return false;
    if (inside(qx, qy, qz))
        return true;
    // Neither lies inside: still drawn when the object spans the window, the two points
    // falling on opposite sides of it.
    const double cx = viewport[0] + viewport[2] / 2.0, cy = viewport[1] + viewport[3] / 2.0;
    // In a window 800 wide the middle is 400: points at −50 and 900 give −450 × 500, which is
    // negative, so the object counts as visible. Either axis alone is enough.
    const bool oppositeX = (px - cx) * (qx - cx) < 0.0;
    const bool oppositeY = (py - cy) * (qy - cy) < 0.0;
    return oppositeX || oppositeY;
}

// Takes the sky's colour as seen from the eye through the point, so that a distant object fades
// into the sky behind it and not into one flat colour. The setting stays until the next call, so
// callers restore kDefaultFog afterwards.
void SceneRenderer::setFogColour(const CVec3 &point)
{
    const SkyColour c = sampleSky(skyImage, camera.eye, point);
    const GLfloat fog[4] = {c.r, c.g, c.b, c.a};
    glFogfv(GL_FOG_COLOR, fog);
}

// Skips the switch when both program and model are the same as last time. Callers start with ~0u,
// which matches no real program, so that the first model is bound for certain.
void SceneRenderer::bindModelProgram(COvModel *model, unsigned *lastProgram, COvModel **lastModel, bool shaders)
{
    if (!shaders)
        return;
    const unsigned program = model->shaderProgram;
    // The model is compared too, since two models can share a program and still have different
    // extra textures.
    if (program == *lastProgram && model == *lastModel)
        return;
    *lastProgram = program;
    *lastModel = model;
    // Has to come before the uniforms, which are set on the program in use. Program 0 means
    // fixed-function drawing and has none.
    glUseProgramObjectARB(GLhandleARB(program));
    if (!program)
        return;
    // Texture unit 2 is where drawScene binds the sky picture as the environment texture.
    if (sceneLoaded)
        glUniform1iARB(glGetUniformLocationARB(GLhandleARB(program), "envtexture"), 2);
    glUniform1iARB(glGetUniformLocationARB(GLhandleARB(program), "runtime"), GLint(runtimeClock));
    model->bindExtraTextures(program);
}

// Expects a current context. The order matters: the matrices are stored before any pass that
// projects or culls, the solid models come before the blended passes, and the sun sprites need the
// finished depth.
void SceneRenderer::drawScene(const SceneState &state)
{
    const GameMap *map = state.map;
    const SceneFlags flags = sceneFlags(state);

    // 1. The effects' clock slows down and recovers gradually with slow motion.
    if (state.slowMotion)
        frameTimeDivisor = std::min(frameTimeDivisor + 1, 28);
    else
        frameTimeDivisor = std::max(frameTimeDivisor - 1, 7);
    // The divisor moves by one each frame between 7 and 28, so a full change takes 21 frames. A
    // frame time of 2800 gives 400 at normal speed and 100 in full slow motion.
    effectTime = float(state.frameMilliseconds) / float(frameTimeDivisor);

    // 2. The glow draws the scene into its largest buffer.
    if (flags.glow) {
        renderer.glow.ensureCreated();
        renderer.glow.bindScene();
        glPolygonMode(GL_BACK, GL_LINE);
    }
    // 3. Programs are released before every frame.
    if (renderer.shaders.shadersSupported)
        glUseProgramObjectARB(0);

    // 4. Far plane.
    const float k = ((state.settings ? state.settings->sightRange() : 0.0f) + 30.0f) / 30.0f;
    // A sight range of 0 gives k = 1, so a camera distance of 150 puts the far plane at 350; a
    // range of 30 gives k = 2 and 550. It must be set before the fog range and camera.apply, which
    // depend on it.
    camera.farPlane = std::min(camera.distance + 200.0f * k, 400.0f * k);

    // 5. Fog and the frame's base state.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_DENSITY, 1.0f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogfv(GL_FOG_COLOR, kDefaultFog);
    // Fog covers the last 40% of the view, from 210 to 350 in the first case above, so objects
    // fade out before the far plane cuts them off. In linear mode the density plays no part.
    glFogf(GL_FOG_START, 0.6f * camera.farPlane);
    glFogf(GL_FOG_END, camera.farPlane);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Must come before the matrices are read back below; culling, marker placement and the sun
    // sprites all work from those copies.
    camera.apply(aspect());
    glEnable(GL_TEXTURE_2D);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, sceneModelView);
    glGetDoublev(GL_PROJECTION_MATRIX, sceneProjection);
    matricesKnown = true;
    if (renderer.shaders.shadersSupported)
        glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_FOG);

    // 6. Sky.
    if (sceneLoaded)
        drawSky();
    // 7. The programs' clock.
    runtimeClock = state.clockMilliseconds % 65536u;
    // 8. Light.
    placeLight(map);
    // 9. Environment texture, fog and the mist under the camera.
    if (sceneLoaded) {
        if (renderer.shaders.shadersSupported) {
            glActiveTextureARB(GL_TEXTURE0_ARB + 2);
            glBindTexture(GL_TEXTURE_2D, skyTexture);
            // Later passes bind their pictures without choosing a unit, so unit 0 has to be active
            // again.
            glActiveTextureARB(GL_TEXTURE0_ARB);
        }
        // Switched on only after the sky, which would otherwise be fogged itself.
        glEnable(GL_FOG);
        lookUpMist(map, flags.glow);
    }
    // 10. The map editor's overlays.
    if (flags.editing && drawEditorOverlays)
        drawEditorOverlays();
    // 11. Asteroids.
    if (map)
        drawAsteroids(*map, flags);
    glDisable(GL_FOG);
    // 12–14. Queued models.
    drawRenderQueue(flags);
    // 15. Space dust.
    if (sceneLoaded && flags.mist)
        drawDust();
    // 16. Markers.
    drawMarkers(map);
    // A paused frame keeps its markers, so the frozen picture can be drawn again without anyone
    // queueing them anew.
    if (!flags.paused)
        markerQueue.clear();
    // 17. Graphic effects.
    if (drawEffects)
        drawEffects();
    // 18. Sun sprites.
    if (map)
        drawSunSprites(*map);
    // 19. Mist clouds.
    if (map && flags.mist)
        drawMistClouds(*map);
    // 20.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (renderer.shaders.shadersSupported)
        glUseProgramObjectARB(0);
    // 21. Glow.
    if (flags.glow) {
        // Uses the mist strength that lookUpMist found earlier in this frame; with the glow on,
        // the mist is passed on here instead of through the overlay panel.
        renderer.glow.compose(mistStrength, renderer.shaders.gapProgram, camera.farPlane);
        // Sets the camera again, so that the interface starts from the same matrices with or
        // without the glow.
        camera.apply(aspect());
    }
    // 22. Interface.
    glDisable(GL_FOG);
    if (drawInterface)
        drawInterface();
}

// Drawn without a depth test, so it writes no depth and everything after it appears in front,
// although the sphere's radius is only 100.
void SceneRenderer::drawSky()
{
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const CVec3 forward = camera.center.minus(camera.eye);
    // Looking from the origin keeps the camera's rotation and drops its position, so the sky turns
    // with the view but does not come closer.
    gluLookAt(0, 0, 0, forward.x, forward.y, forward.z, camera.up.x, camera.up.y, camera.up.z);
    glBindTexture(GL_TEXTURE_2D, skyTexture);
    glColor4f(1, 1, 1, 1);
    if (skyQuadric)
        gluSphere(skyQuadric.get(), 100.0, 75, 75);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    // Lighting is left on for the asteroids and models that follow.
    glEnable(GL_LIGHTING);
}

// OpenGL transforms the position by the current modelview matrix, so this has to run while the
// camera's matrix is in place, after drawSky has popped its own.
void SceneRenderer::placeLight(const GameMap *map)
{
    CVec3 position = camera.center.plus(CVec3(100, 100, 100));
    // The first halo acts as the sun: the light stands in its direction, one far-plane distance
    // from the camera's centre. Without halos it sits at a fixed offset.
    if (map && !map->halos.empty())
        position = camera.center.plus(direction(map->halos.front().a, map->halos.front().b).scaled(camera.farPlane));
    const GLfloat light[4] = {position.x, position.y, position.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
}

// Reads the mist from the terrain cell under the point the camera looks at, and shows it through
// the interface panel when the glow is not there to do so.
void SceneRenderer::lookUpMist(const GameMap *map, bool glow)
{
    mistStrength = 0.0f;
    const bool hasGrid = map && map->terrain.cellCount() >= size_t(map->columns) * map->rows;
    // Negative coordinates are ruled out first, because converting them to unsigned is undefined.
    // With cells of 50, x = 120 falls in column 2.
    if (hasGrid && map->cellSize > 0.0f && camera.center.x >= 0.0f && camera.center.y >= 0.0f) {
        const unsigned column = unsigned(std::trunc(camera.center.x / map->cellSize));
        const unsigned row = unsigned(std::trunc(camera.center.y / map->cellSize));
        if (column < map->columns && row < map->rows) {
            const float gap = map->cell(column, row)[1];
            if (gap > 0.0f)
                mistStrength = gap;
        }
    }
    Panel *overlay = gapmask;
    if (!overlay)
        return;
    if (!glow && mistStrength > 0.0f) {
        // Fitted to the screen each time it is shown, so it follows a change of window size.
        overlay->width = ui->screenWidth;
        overlay->height = ui->screenHeight;
        overlay->background.texw = ui->screenWidth;
        overlay->background.texh = ui->screenHeight;
        overlay->background.colour.a = mistStrength;
        overlay->visible = true;
    } else {
        overlay->visible = false;
    }
}

// The coarse grid limits the work to cells near the eye. Each cell holds the index of its first
// asteroid, and the asteroids link on to each other through next until an index outside the list
// ends the chain.
void SceneRenderer::drawAsteroids(const GameMap &map, const SceneFlags &flags)
{
    const AsteroidGrid &grid = map.coarseGrid;
    if (grid.header.cellSize <= 0.0f || grid.header.columns <= 0 || grid.header.rows <= 0)
        return;
    const float left = camera.eye.x - camera.farPlane, right = camera.eye.x + camera.farPlane;
    const float bottom = camera.eye.y - camera.farPlane, top = camera.eye.y + camera.farPlane;
    // The range is cut to the grid. With the eye at x = 100, a far plane of 350 and cells of 100,
    // it would run from −3 to 4 and starts at 0 instead.
    const int c0 = std::max(0, int(std::floor(left / grid.header.cellSize)));
    const int c1 = std::min(grid.header.columns - 1, int(std::floor(right / grid.header.cellSize)));
    const int r0 = std::max(0, int(std::floor(bottom / grid.header.cellSize)));
    const int r1 = std::min(grid.header.rows - 1, int(std::floor(top / grid.header.cellSize)));
    unsigned lastProgram = ~0u;
    COvModel *lastModel = nullptr;
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            // Allows at most as many steps as there are asteroids, so a chain that loops back on
            // itself still ends.
            int guard = int(map.asteroids.size());
            // Cells are stored column by column, so the column is multiplied by the number of
            // rows.
            for (int i = grid.head[size_t(c) * grid.header.rows + r];
                 i >= 0 && i < int(map.asteroids.size()) && guard-- > 0; i = map.asteroids[i].next) {
                const Asteroid &a = map.asteroids[i];
                if (asteroidDensity < a.density || a.durability <= 0.0f)
                    continue;
                // Cells at the border reach beyond the square around the eye, so each asteroid is
                // checked on its own, before the costlier projection in cullVisible.
                if (!(a.x > left && a.x < right && a.y > bottom && a.y < top))
                    continue;
                COvModel *m = renderer.modelTable.model(a.model);
                if (!m)
                    continue;
                const CVec3 position(a.x, a.y, a.z);
                if (!cullVisible(position, m->sizeHint))
                    continue;
                // Set per asteroid, as each one has a different piece of sky behind it.
                setFogColour(position);
                bindModelProgram(m, &lastProgram, &lastModel, flags.shaders);
                m->draw(0, 0, a.x, a.y, a.z, a.a, a.b, a.c, 1.0f, true, true);
                if (flags.asteroidOutlines) {
                    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
                    glDisable(GL_TEXTURE_2D);
                    glDisable(GL_LIGHTING);
                    // With front faces culled only the back ones remain; drawn as black lines,
                    // they stick out around the solid asteroid as its outline.
                    glCullFace(GL_FRONT);
                    glLineWidth(2.0f);
                    glColor4f(0, 0, 0, 1);
                    m->draw(0, 0, a.x, a.y, a.z, a.a, a.b, a.c, 1.0f, true, true);
                    glPopAttrib();
                    glCullFace(GL_BACK);
                }
            }
        }
    }
    if (flags.shaders)
        glUseProgramObjectARB(0);
}

// Runs three passes over the queue: solid parts, optional black outlines, then translucent parts.
// The last waits until all solid parts are there, so that glass and the like blend over whatever
// stands behind them.
void SceneRenderer::drawRenderQueue(const SceneFlags &flags)
{
    glFogfv(GL_FOG_COLOR, kDefaultFog);
    unsigned lastProgram = ~0u;
    COvModel *lastModel = nullptr;
    // Uses the model without a null check, so it may only be called for items marked visible.
    auto drawItem = [&](const RenderItem &item, bool opaque, bool translucent) {
        COvModel *m = renderer.modelTable.model(item.model);
        const auto &p = item.parameters;
        if (item.mounted)
            m->drawMounted(item.motion, item.frame, item.x, item.y, item.z, p[0], p[1], p[2], p[3], p[4], p[5], p[6],
                           p[7], p[8], opaque, translucent);
        else
            m->draw(item.motion, item.frame, item.x, item.y, item.z, p[0], p[1], p[2], p[3], opaque, translucent);
    };
    for (int i = 0; i < renderQueue.count; ++i) {
        RenderItem &item = renderQueue.items[i];
        COvModel *m = renderer.modelTable.model(item.model);
        // Stored in the item, so the later passes need not project again and can rely on the model
        // being there.
        item.visible = m && cullVisible(CVec3(item.x, item.y, item.z), m->sizeHint);
        if (!item.visible)
            continue;
        bindModelProgram(m, &lastProgram, &lastModel, flags.shaders);
        drawItem(item, true, false);
    }
    if (flags.unitOutlines) {
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
        // The outlines are plain black lines, which a model's program would colour its own way.
        if (flags.shaders)
            glUseProgramObjectARB(0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glCullFace(GL_FRONT);
        glColor4f(0, 0, 0, 1);
        for (int i = 0; i < renderQueue.count; ++i)
            if (renderQueue.items[i].visible)
                drawItem(renderQueue.items[i], true, false);
        glPopAttrib();
        glCullFace(GL_BACK);
        // The program was released behind bindModelProgram's back; forgetting the last one makes
        // the next call bind again.
        lastProgram = ~0u;
    }
    for (int i = 0; i < renderQueue.count; ++i) {
        const RenderItem &item = renderQueue.items[i];
        if (!item.visible)
            continue;
        bindModelProgram(renderer.modelTable.model(item.model), &lastProgram, &lastModel, flags.shaders);
        drawItem(item, false, true);
    }
    if (flags.shaders)
        glUseProgramObjectARB(0);
    // While paused, the same items are drawn again in the next frame.
    if (!flags.paused)
        renderQueue.clear();
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
}

// Draws each speck as a short streak along the eye's movement since the last call, or as a dim
// point when the eye stands still.
void SceneRenderer::drawDust()
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CVec3 motion = camera.eye.minus(lastEye);
    // Capped at length 1, so a jump of the camera, or a stretch without dust being drawn, does not
    // produce long lines.
    if (motion.length() > 1.0f)
        motion.setLength(1.0f);
    lastEye = camera.eye;
    const bool moving = motion.x != 0.0f || motion.y != 0.0f || motion.z != 0.0f;
    glLineWidth(1.0f);
    glPointSize(1.0f);
    for (CVec3 &p : starPoints) {
        // Keep the dust around the eye: whole multiples of 1600 in x and y.
        p.x += 1600.0f * std::round((camera.eye.x - p.x) / 1600.0f);
        // The shifted position is kept for the next frame. With the eye at 2000 and a speck at
        // 100, 1900 / 1600 rounds to 1 and the speck moves to 1700. Height is not wrapped.
        p.y += 1600.0f * std::round((camera.eye.y - p.y) / 1600.0f);
        // Fog state cannot change between glBegin and glEnd, which is why every speck has a pair
        // of its own.
        setFogColour(p);
        if (moving) {
            glBegin(GL_LINES);
            glColor4f(1, 1, 1, 0.75f);
            glVertex3f(p.x, p.y, p.z);
            glColor4f(1, 1, 1, 0.0f);
            glVertex3f(p.x + motion.x, p.y + motion.y, p.z + motion.z);
            glEnd();
        } else {
            glBegin(GL_POINTS);
            glColor4f(1, 1, 1, 0.3f);
            glVertex3f(p.x, p.y, p.z);
            glEnd();
        }
    }
    glPopAttrib();
    // The pop above does not cover the fog colour, so it is put back by hand.
    glFogfv(GL_FOG_COLOR, kDefaultFog);
}

// A sprite is not cut off by what stands before it. Instead the depth around its centre is
// sampled, and it shrinks as more of those samples are covered.
void SceneRenderer::drawSunSprites(const GameMap &map)
{
    if (map.halos.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT);
    // The sampling below takes the place of the depth test; with the test on, half a sprite could
    // vanish behind an edge.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The rotation-only view: the sun sprites hang at distance 100 from the eye.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const CVec3 forward = camera.center.minus(camera.eye);
    gluLookAt(0, 0, 0, forward.x, forward.y, forward.z, camera.up.x, camera.up.y, camera.up.z);
    double rotationOnly[16];
    // Kept for the projection, since sceneModelView also contains the camera's position, which
    // these points leave out.
    glGetDoublev(GL_MODELVIEW_MATRIX, rotationOnly);
    const CVec3 viewForward = forward.normalized();
    const CVec3 right = viewForward.cross(camera.up).normalized();
    const CVec3 screenUp = right.cross(viewForward).normalized();
    sunDepth.beginFrame(viewport[0] + viewport[2], viewport[1] + viewport[3]);
    for (const Halo &halo : map.halos) {
        const CVec3 point = direction(halo.a, halo.b).scaled(100.0f);
        double wx, wy, wz;
        if (gluProject(point.x, point.y, point.z, rotationOnly, sceneProjection, viewport, &wx, &wy, &wz) != GL_TRUE)
            continue;
        const bool near = wx > viewport[0] - 100 && wx < viewport[0] + viewport[2] + 100 && wy > viewport[1] - 100
                          && wy < viewport[1] + viewport[3] + 100;
        // Up to 100 pixels outside the viewport still count, so a sprite does not vanish the
        // moment its centre leaves. The depth limits drop those behind the camera.
        if (!near || wz >= 1.0 || wz <= 0.0)
            continue;
        // At least one sample, as the share below divides by its square.
        const int side = std::max(1, halo.sampleSize);
        const int x0 = std::clamp(int(wx) - side / 2, viewport[0], viewport[0] + viewport[2] - 1);
        const int y0 = std::clamp(int(wy) - side / 2, viewport[1], viewport[1] + viewport[3] - 1);
        // Cuts the square at the right edge, as the line below does at the top. In a viewport 800
        // wide, side 16 around x = 795 starts at 787 and keeps 13 columns.
        const int w = std::clamp(side, 1, viewport[0] + viewport[2] - x0);
        const int h = std::clamp(side, 1, viewport[1] + viewport[3] - y0);
        std::vector<float> depths(size_t(w) * size_t(h));
        // A frame whose depth cannot be read hides nothing.
        if (!sunDepth.read(x0, y0, w, h, depths.data()))
            depths.assign(depths.size(), 1.0f);
        int count = 0;
        for (float d : depths)
            count += d >= float(wz);
        // Divided by the full square and not by what was read, so the columns lost at the edge
        // count as covered: 13 × 16 of 256 gives at most about 0.81.
        const float visible = float(count) / float(side * side);
        if (count == 0)
            continue;
        // Squaring makes it shrink faster than the visible share: a radius of 40 half covered
        // leaves 10.
        const float half = halo.radius * visible * visible;
        glBindTexture(GL_TEXTURE_2D, halo.texture);
        glColor4f(1, 1, 1, 1);
        drawBillboard(point, right.scaled(half), screenUp.scaled(half));
    }
    sunDepth.endFrame();
    glPopMatrix();
    glPopAttrib();
}

// A first cloud with a negative type switches the whole pass off. The clouds are drawn in the
// map's order, without sorting by distance.
void SceneRenderer::drawMistClouds(const GameMap &map)
{
    if (map.mistClouds.empty() || map.mistClouds.front().type < 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Clouds are still hidden by solid objects, but without writing depth they do not cut holes
    // into each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    const CVec3 forward = camera.center.minus(camera.eye).normalized();
    const CVec3 right = forward.cross(camera.up).normalized();
    const CVec3 screenUp = right.cross(forward).normalized();
    for (const MistCloud &cloud : map.mistClouds) {
        // A cheap test that drops distant clouds before any projection.
        if (std::fabs(cloud.x - camera.eye.x) > camera.farPlane || std::fabs(cloud.y - camera.eye.y) > camera.farPlane)
            continue;
        const CVec3 position(cloud.x, cloud.y, cloud.z);
        if (!cullVisible(position, cloud.size))
            continue;
        // A type outside the list gives texture 0, so the cloud is drawn without a picture of its
        // own.
        const unsigned texture =
            cloud.type >= 0 && cloud.type < int(map.mistTypes.size()) ? map.mistTypes[cloud.type].texture : 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        setFogColour(position);
        glColor4f(1, 1, 1, cloud.alpha);
        const double t = degreesToRadians(cloud.angle);
        // Turns the two screen axes by the cloud's angle, so it rotates in the plane of the
        // screen. At 90 degrees r points up and u to the left. The size is half the side, so the
        // quad is twice as wide.
        const CVec3 r = right.scaled(float(std::cos(t))).plus(screenUp.scaled(float(std::sin(t)))).scaled(cloud.size);
        const CVec3 u = screenUp.scaled(float(std::cos(t))).minus(right.scaled(float(std::sin(t)))).scaled(cloud.size);
        drawBillboard(position, r, u);
    }
    glPopAttrib();
    // Undoes the last cloud's sky colour, which the pop does not restore.
    glFogfv(GL_FOG_COLOR, kDefaultFog);
}
